# Writes the size and SHA-256 of the window module just built into a source
# file of the programs, which load no module that does not match them.
#   cmake -DMODULE=talvanor-sdl.so -DOUTPUT=window_module_seal.cpp -P window_module_seal.cmake
file(SIZE ${MODULE} size_bytes)
file(SHA256 ${MODULE} digest)
string(REGEX REPLACE "(..)" "0x\\1, " digest_bytes ${digest})
file(WRITE ${OUTPUT} "// Written as the window module was built: its size and SHA-256.
#include \"platform/backend_module.h\"

namespace talvanor {

const ModuleSeal& BuiltWindowModuleSeal() {
  static const ModuleSeal seal{${size_bytes}u, {${digest_bytes}}};
  return seal;
}

}  // namespace talvanor
")
