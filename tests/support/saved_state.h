// Keeps the values of some globals and puts them back when it goes away, so
// that a fixture can change module state freely:
//
//   test::SavedState<std::string, std::string, int> saved{dataDir, audioExtension, effectDevice};
//
// As a fixture member it takes its copies when the fixture is made (just
// before SetUp) and puts them back when it is destroyed (just after
// TearDown). Plain arrays (a palette, a grid) are kept whole.
#pragma once

#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace test {

namespace saved_state_detail {

template <typename T>
struct Kept {
    T value;
    Kept(const T& v) : value(v) {}
    void PutBack(T& place) const { place = value; }
};

template <typename T, std::size_t N>
struct Kept<T[N]> {
    static_assert(std::is_trivially_copyable_v<T>, "arrays are kept as their bytes");
    unsigned char bytes[sizeof(T[N])];
    Kept(const T (&v)[N]) { std::memcpy(bytes, v, sizeof bytes); }
    void PutBack(T (&place)[N]) const { std::memcpy(place, bytes, sizeof bytes); }
};

}  // namespace saved_state_detail

template <typename... T>
class SavedState {
public:
    explicit SavedState(T&... values) : places_(values...), saved_(values...) {}
    ~SavedState() { PutBack(std::index_sequence_for<T...>{}); }
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

private:
    template <std::size_t... I>
    void PutBack(std::index_sequence<I...>) {
        (std::get<I>(saved_).PutBack(std::get<I>(places_)), ...);
    }

    std::tuple<T&...> places_;
    std::tuple<saved_state_detail::Kept<T>...> saved_;
};

}  // namespace test
