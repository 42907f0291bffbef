#pragma once
// The digits of pi the room has built in: "3" and the first 999 digits after the point in
// each base, with no point; base 12 writes ten and eleven as "a" and "b". Computed at build
// time (tools/pi_digits); the pi edition reads longer strings from "Texts/PiBases/pi_baseN".
#include <string_view>

namespace museum::pidigits {

extern const std::string_view kBase10;
extern const std::string_view kBase12;
extern const std::string_view kBase7;
extern const std::string_view kBase5;

}  // namespace museum::pidigits
