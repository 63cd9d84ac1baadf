// Keeps the chosen game variant and chooses it again when it goes away, so
// that a test may switch variants freely.
#pragma once

#include "variants/variants.h"

namespace test {

class SavedVariant {
public:
    SavedVariant() = default;
    ~SavedVariant() { SetCurrentVariant(index_); }
    SavedVariant(const SavedVariant&) = delete;
    SavedVariant& operator=(const SavedVariant&) = delete;

private:
    int index_ = CurrentVariantIndex();
};

}  // namespace test
