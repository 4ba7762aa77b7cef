#pragma once

#include <QTypeInfo>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace vl {

namespace relocation {

// Converts to any member type, so that T{Field{}, ...} tells how many members an aggregate has.
struct Field
{
    template <typename U>
    operator U() const;
};

template <typename T, typename... Fields>
consteval std::size_t memberCount()
{
    if constexpr (requires { T{std::declval<Fields>()..., Field{}}; })
        return memberCount<T, Fields..., Field>();
    else
        return sizeof...(Fields);
}

// The declared types of an aggregate's members, read through a structured binding; never called.
template <typename T>
auto memberTypes(T &t)
{
    constexpr std::size_t n = memberCount<T>();
    static_assert(n >= 1 && n <= 8, "extend memberTypes to this number of members");
    if constexpr (n == 1) {
        auto &[a] = t;
        return std::type_identity<std::tuple<decltype(a)>>{};
    } else if constexpr (n == 2) {
        auto &[a, b] = t;
        return std::type_identity<std::tuple<decltype(a), decltype(b)>>{};
    } else if constexpr (n == 3) {
        auto &[a, b, c] = t;
        return std::type_identity<std::tuple<decltype(a), decltype(b), decltype(c)>>{};
    } else if constexpr (n == 4) {
        auto &[a, b, c, d] = t;
        return std::type_identity<std::tuple<decltype(a), decltype(b), decltype(c), decltype(d)>>{};
    } else if constexpr (n == 5) {
        auto &[a, b, c, d, e] = t;
        return std::type_identity<std::tuple<decltype(a), decltype(b), decltype(c), decltype(d), decltype(e)>>{};
    } else if constexpr (n == 6) {
        auto &[a, b, c, d, e, f] = t;
        return std::type_identity<
            std::tuple<decltype(a), decltype(b), decltype(c), decltype(d), decltype(e), decltype(f)>>{};
    } else if constexpr (n == 7) {
        auto &[a, b, c, d, e, f, g] = t;
        return std::type_identity<
            std::tuple<decltype(a), decltype(b), decltype(c), decltype(d), decltype(e), decltype(f), decltype(g)>>{};
    } else {
        auto &[a, b, c, d, e, f, g, h] = t;
        return std::type_identity<std::tuple<decltype(a), decltype(b), decltype(c), decltype(d), decltype(e),
                                             decltype(f), decltype(g), decltype(h)>>{};
    }
}

template <typename... M>
consteval bool allRelocatable(std::type_identity<std::tuple<M...>>)
{
    return (QTypeInfo<std::remove_cv_t<M>>::isRelocatable && ...);
}

} // namespace relocation

// True when every member of the aggregate T moves by its bytes. A type declared Q_RELOCATABLE_TYPE asserts it
// beside the declaration, so that a member added later which is not relocatable stops the build.
template <typename T>
constexpr bool
    hasRelocatableMembers = relocation::allRelocatable(decltype(relocation::memberTypes(std::declval<T &>())){});

} // namespace vl
