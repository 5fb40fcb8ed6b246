# Writes the source that tells the program one of its modules as the build made it: the module's
# size and SHA-256, which the program checks before it loads the module (ui/loaded_module.h).
#   cmake -DMODULE=<built module> -DOUTPUT=<source to write> -DHEADER=<header declaring it>
#         -DNAME=<the stamp's name> -P module_stamp.cmake
file(SIZE "${MODULE}" _size)
file(SHA256 "${MODULE}" _sha256)
get_filename_component(_module "${MODULE}" NAME)
file(WRITE "${OUTPUT}.new"
  "// Written by the build (ui/module_stamp.cmake): the module ${_module} as built.\n"
  "\n"
  "#include \"${HEADER}\"\n"
  "\n"
  "namespace ui {\n"
  "\n"
  "const ModuleStamp ${NAME} = {${_size}, \"${_sha256}\"};\n"
  "\n"
  "} // namespace ui\n")
# Rewritten only when the module changed, so that the program is not linked again for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
