// The game's version string, shown by --version and written into recordings.
namespace Brackenholt {
const char* GameVersion() { return BRACKENHOLT_VERSION; }
}  // namespace Brackenholt
