# Writes a font file's bytes as a C++ array, so that the program carries
# the face it draws its text in (render/text_raster.*):
#   cmake -DFONT=<file.ttf> -DOUTPUT=<file.cpp> -P embed_font.cmake
# The source is written beside OUTPUT and renamed over it, so that a build
# that stops halfway never leaves a truncated array behind.

file(READ "${FONT}" font_hex HEX)
string(LENGTH "${font_hex}" hex_length)
if(hex_length EQUAL 0)
  message(FATAL_ERROR "${FONT} is empty")
endif()
math(EXPR font_size "${hex_length} / 2")
# Sixteen bytes a line: "0x.., " each.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," font_bytes "${font_hex}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" font_bytes "${font_bytes}")
get_filename_component(font_name "${FONT}" NAME)
file(WRITE "${OUTPUT}.new"
  "// Generated from data/fonts/${font_name} by data/fonts/embed_font.cmake; do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace tarvel::embedded {\n\n"
  "extern const unsigned char kBuiltInFace[];\n"
  "extern const std::size_t kBuiltInFaceSize;\n\n"
  "alignas(16) const unsigned char kBuiltInFace[] = {\n${font_bytes}\n};\n"
  "const std::size_t kBuiltInFaceSize = ${font_size};\n\n"
  "}  // namespace tarvel::embedded\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
