namespace app {
const char* AppName() { return "snakebelt"; }
}  // namespace app
