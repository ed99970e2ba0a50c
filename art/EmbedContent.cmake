# Turns every text file under content/ into a byte array of the binary, with a table by name, so
# the game never reads its pictures from disk. Run as: cmake -DROOT=<content dir> -DOUT=<cpp> -P this.
file(GLOB_RECURSE _files RELATIVE ${ROOT} ${ROOT}/*.txt)
list(SORT _files)
set(_arrays "")
set(_table "")
set(_i 0)
foreach(_f IN LISTS _files)
  file(READ ${ROOT}/${_f} _hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " _bytes "${_bytes}")
  string(REGEX REPLACE "\\.txt$" "" _name ${_f})
  string(APPEND _arrays "// content/${_f}\nconstexpr unsigned char kFile${_i}[] = {\n    ${_bytes}};\n")
  string(APPEND _table "    {\"${_name}\", kFile${_i}, sizeof kFile${_i}},\n")
  math(EXPR _i "${_i} + 1")
endforeach()
set(_text "// Made by art/EmbedContent.cmake from the files under content/; edit those, not this.
#include \"art/ContentFiles.h\"

namespace tr::art {

namespace {
${_arrays}
constexpr ContentFile kFiles[] = {
${_table}};
}  // namespace

std::span<const ContentFile> ContentFiles() { return kFiles; }

}  // namespace tr::art
")
# Written only when it changed, so a touched but equal file rebuilds nothing.
file(WRITE ${OUT}.new "${_text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
