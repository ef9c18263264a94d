# Writes TEXT_SOURCE, a C++ source that defines `const char* const TEXT_SYMBOL` as the
# text of TEXT_FILE: how Korvane Pro's built-in book and learned tables come into the
# engine. The build includes the sources; the fuzzer's script runs it, for example:
#   cmake -DTEXT_FILE=... -DTEXT_SOURCE=... -DTEXT_SYMBOL=kProBookText -P cmake/embed_text.cmake
# The source is rewritten only when the text changed.
file(READ ${TEXT_FILE} TEXT_CONTENT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/../src/engine/embedded_text.cpp.in ${TEXT_SOURCE} @ONLY)
