// Keeps the values of some globals and puts them back when it goes away, so
// that a fixture can change module state freely:
//
//   test::SavedState saved{dataDir, audioExtension, effectDevice};
#pragma once

#include <tuple>

namespace test {

template <typename... T>
class SavedState {
public:
    explicit SavedState(T&... values) : places_(values...), saved_(values...) {}
    ~SavedState() { places_ = saved_; }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    std::tuple<T&...> places_;
    std::tuple<T...> saved_;
};

}  // namespace test
