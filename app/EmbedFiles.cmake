# Writes a C++ source holding the bytes of every file given, with a table to
# look them up by file name. Run as:
#   cmake -DOUTPUT=file.cpp -DINPUTS="a.png|b.png" -P EmbedFiles.cmake
string(REPLACE "|" ";" INPUTS "${INPUTS}")
set(body "")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME)
  file(READ "${input}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const unsigned char file${index}[] = {\n${bytes}\n};\n")
  string(APPEND table "    {\"${name}\", file${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from the image files; do not edit.
#include \"app/EmbeddedFiles.h\"

namespace quillmere {
namespace {
${body}
const EmbeddedFile files[] = {
${table}    {nullptr, nullptr, 0},
};
}  // namespace

const EmbeddedFile* EmbeddedFiles() { return files; }
}  // namespace quillmere
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
