# Writes OUTPUT, a C++ source defining `motavia::<NAMESPACE>::<SYMBOL>` (the
# text of INPUT, as one string) and `<SYMBOL>Size`. Run by the build
# (cmake -P) whenever INPUT changes.
file(READ "${INPUT}" text)
if(text MATCHES "\\)embedded\"")
  message(FATAL_ERROR "${INPUT} holds the end mark of the raw string")
endif()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.new"
  "// Made by the build from ${name}: do not edit.\n"
  "#include <cstddef>\n\n"
  "namespace motavia::${NAMESPACE} {\n"
  "extern const char ${SYMBOL}[];\n"
  "extern const std::size_t ${SYMBOL}Size;\n"
  "const char ${SYMBOL}[] = R\"embedded(${text})embedded\";\n"
  "const std::size_t ${SYMBOL}Size = sizeof ${SYMBOL} - 1;\n"
  "}  // namespace motavia::${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
