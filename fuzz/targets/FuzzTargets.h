// The fuzz targets: what every input to the level reader and check, the
// stored-progress decoder, the JSON helpers and the rules of play must satisfy. Each takes any
// bytes and returns what went wrong, empty when all held: no exception but
// the reader's own escapes, messages that stay printable, and what is
// accepted reads back as itself.
//
// libFuzzer runs them (fuzz/Entry.cpp, `./dev fuzz`); the regression test
// (tests/game/FuzzRegressionTest.cpp) runs every input of the corpus and
// every input that ever failed through them in the normal suite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// A level file: read and checked under the game's rules and the content rules.
std::string Level(const std::uint8_t* data, std::size_t size);
// A stored progress: the first byte chooses the decrypted text, the stored
// value, or a text encrypted with the save password and decoded again.
std::string Progress(const std::uint8_t* data, std::size_t size);
// Any JSON text, read into a record of every field kind, leniently and strictly.
std::string Json(const std::uint8_t* data, std::size_t size);
// A level built from the first bytes and played on the rules alone, the rest
// of the bytes being taps, waits and boosters, then played to its end.
std::string Play(const std::uint8_t* data, std::size_t size);

// Empty when `text` is printable UTF-8 with no control character.
std::string CheckPrintable(const std::string& text);
// Empty when every member of `written` that `input` also has holds the same
// value there: what was accepted reads as the text says (a number is never
// wrapped, cut or rounded to another integer on the way). Float fields are
// compared in single precision.
std::string SameValues(const std::string& input, const std::string& written);

}  // namespace fuzz
