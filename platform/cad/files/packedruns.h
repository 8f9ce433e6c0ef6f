#pragma once
// The groups of an entity kept as groups, as the binary layouts hold them: a value given as its
// text goes as the number it reads back as, where that number gives back the very same text; and
// a large entity's groups go packed in runs side by side, several packed at once.
#include "cad/entities.h"
#include "cad/files/dwgrecord.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace cad {

// How a binary group holds a value given as its text.
struct BinaryValue {
    enum Kind { Text, Real, Integer } kind = Text;
    double real = 0;
    int32_t integer = 0;
};
BinaryValue binaryValueOf(int code, std::string_view text);

// A group given as its text appended to a packed run, its value held as binaryValueOf says.
void packTextGroup(PackedGroupWriter& run, int code, std::string_view text);

// Whether the groups are many enough to be packed in runs side by side (packRuns).
bool packedInRuns(const OtherEntity::Groups& groups);
// The groups packed in runs of about a megabyte of them each, each run starting afresh (as a
// reader of runs takes them), packed several at once on threads of their own where any can be
// had. Each run is given to `take` in the groups' order, with its summary. What a packing throws
// (no memory) is thrown here, once the runs being packed are done.
void packRuns(const OtherEntity::Groups& groups,
              const std::function<void(const std::string& run, PackedRunSummary& summary)>& take);

}  // namespace cad
