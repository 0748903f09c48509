// Headers that the intake's program tests write for a capture: one whose
// second class the capture cannot parse (an error entry in the log).
#pragma once

inline constexpr char kBadHeader[] = "// A header with a fault for the capture.\n"
                                     "class Good {\n"
                                     "public:\n"
                                     "    int Value() const;\n"
                                     "};\n"
                                     "\n"
                                     "class Broken {\n"
                                     "public:\n"
                                     "    int Value( const;\n"
                                     "};\n";
