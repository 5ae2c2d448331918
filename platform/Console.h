// The console side of a command-line program: its arguments as UTF-8 and
// standard output as plain bytes.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillmere {

// The program's arguments (argv[0] included) as UTF-8. Linux hands them
// over as they are; Windows gives them in its code page through argv, so
// they are read from the wide command line instead.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and standard error write exactly the bytes given: on
// Windows they would otherwise turn each "\n" into "\r\n". Nothing to do on
// Linux.
void UseBinaryStandardStreams();

// Writes the pieces to standard output or standard error, through the C
// library's streams: the C++ streams' start-up (their locales and eight
// stream objects) would cost every run of a program that prints one page.
void WriteOut(std::initializer_list<std::string_view> pieces);
void WriteError(std::initializer_list<std::string_view> pieces);
// True while everything written to standard output has reached it.
bool StandardOutputGood();

}  // namespace quillmere
