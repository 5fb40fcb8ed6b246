# Writes the source that tells the program its print module as the build made it: the module's size
# and SHA-256, which the program checks before it loads the module (ui/printing.h).
#   cmake -DMODULE=<built module> -DOUTPUT=<source to write> -P print_module_stamp.cmake
file(SIZE "${MODULE}" _size)
file(SHA256 "${MODULE}" _sha256)
file(WRITE "${OUTPUT}.new"
  "// Written by the build (ui/print_module_stamp.cmake): the print module as built.\n"
  "\n"
  "#include \"ui/printing.h\"\n"
  "\n"
  "namespace ui {\n"
  "\n"
  "const PrintModuleStamp BuiltPrintModule = {${_size}, \"${_sha256}\"};\n"
  "\n"
  "} // namespace ui\n")
# Rewritten only when the module changed, so that the program is not linked again for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
