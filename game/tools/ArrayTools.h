// Static operations on arrays (`std::vector<T>`) that never change their input:
// every operation builds and returns a new array, so callers store the result
// back (`_pieces = ArrayTools::RemoveAll(_pieces, value)`) and an array handed
// to another component cannot change behind its back.
//
// Conventions: indices are 0-based and ranges are inclusive of both ends;
// `Push` puts the new element first and `PushLast` last. Equality is the
// element type's `operator==` (pointers compare by identity).
//
// Errors: a position outside the array (an index, start, end or count that
// reaches past either end, `Random` of an empty array) throws
// `std::out_of_range`; a negative count where one is built, a range of random
// numbers that holds nothing, or `Sow` bounds that leave no place to insert
// throw `std::invalid_argument`. Nothing is clamped except by `Shift`, `Shl`
// and `Shr`, whose moves stop at the ends of the array.
//
// Chance: every operation that draws (`Random`, `Shuffle`, `Sow`,
// `CreateRandom`, `CreateRandomUnique`) makes one generator for the call,
// seeded from `engine::Random::NewSeed()`, so calls in the same instant differ
// from each other and one global seed (`--seed`) replays them all. The engine's
// own random source is never touched.
//
// `Remove` and `RemoveAll` with no matching element return a copy equal to
// the input (vectors are values; nothing can tell the two apart). `Shift`,
// `Shl` and `Shr` also take a `std::optional` array: an absent array gives an
// absent result.
#pragma once

#include <algorithm>
#include <climits>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/model/KeyOrder.h"
#include "game/model/SplitMix64.h"

namespace App::Tools {

namespace ArrayToolsDetail {

// A function of the element alone, or of the element and its index: the two
// forms of `Update` are told apart by these.
template <class F, class T>
concept ElementFunction = std::invocable<F&, const T&> && !std::invocable<F&, const T&, int> &&
                          std::convertible_to<std::invoke_result_t<F&, const T&>, T>;
template <class F, class T>
concept IndexedFunction =
    std::invocable<F&, const T&, int> && std::convertible_to<std::invoke_result_t<F&, const T&, int>, T>;

// A constructor of elements taking nothing, or taking the element's index:
// the two forms of `Create`.
template <class F>
concept PlainConstructor = std::invocable<F&>;
template <class F>
concept IndexConstructor = std::invocable<F&, int> && !std::invocable<F&>;

// The generator of one call (a generator made per call must cost next to
// nothing to seed).
using Generator = App::Model::SplitMix64;

}  // namespace ArrayToolsDetail

class ArrayTools {
  public:
    template <class T>
    using Array = std::vector<T>;
    // The value parameters do not take part in deducing T: the array alone
    // says what T is, and a value converts to it ("x" to std::string).
    template <class T>
    using Value = std::type_identity_t<T>;

    template <class T>
    static Array<T> InsertAt(const Array<T>& array, const Value<T>& value, int index) {
        CheckPosition(index, Size(array), "InsertAt: index");
        Array<T> result;
        result.reserve(array.size() + 1);
        result.insert(result.end(), array.begin(), array.begin() + index);
        result.push_back(value);
        result.insert(result.end(), array.begin() + index, array.end());
        return result;
    }

    template <class T>
    static Array<T> InsertAt(const Array<T>& array, const Array<Value<T>>& value, int index) {
        CheckPosition(index, Size(array), "InsertAt: index");
        Array<T> result;
        result.reserve(array.size() + value.size());
        result.insert(result.end(), array.begin(), array.begin() + index);
        result.insert(result.end(), value.begin(), value.end());
        result.insert(result.end(), array.begin() + index, array.end());
        return result;
    }

    template <class T>
    static Array<T> Push(const Array<T>& array, const Value<T>& value) {
        return InsertAt(array, value, 0);
    }

    template <class T>
    static Array<T> PushLast(const Array<T>& array, const Value<T>& value) {
        return InsertAt(array, value, Size(array));
    }

    template <class T>
    static Array<T> RemoveRange(const Array<T>& array, int start, int end) {
        return RemoveAt(array, start, end - start + 1);
    }

    template <class T>
    static Array<T> RemoveAt(const Array<T>& array, int index) {
        return RemoveAt(array, index, 1);
    }

    template <class T>
    static Array<T> RemoveAt(const Array<T>& array, int start, int count) {
        CheckRange(start, count, Size(array), "RemoveAt");
        Array<T> result;
        result.reserve(array.size() - static_cast<size_t>(count));
        result.insert(result.end(), array.begin(), array.begin() + start);
        result.insert(result.end(), array.begin() + start + count, array.end());
        return result;
    }

    template <class T>
    static Array<T> Pop(const Array<T>& array) {
        return RemoveAt(array, 0, 1);
    }

    template <class T>
    static Array<T> Pop(const Array<T>& array, int count) {
        return RemoveAt(array, 0, count);
    }

    template <class T>
    static Array<T> PopLast(const Array<T>& array) {
        return RemoveAt(array, Size(array) - 1, 1);
    }

    template <class T>
    static Array<T> PopLast(const Array<T>& array, int count) {
        return RemoveAt(array, Size(array) - count, count);
    }

    template <class T>
    static Array<T> Remove(const Array<T>& array, const Value<T>& value) {
        int index = IndexOf(array, value);
        if (index < 0) return array;
        return RemoveAt(array, index, 1);
    }

    template <class T>
    static Array<T> RemoveAll(const Array<T>& array, const Value<T>& value) {
        Array<T> result;
        result.reserve(array.size());
        for (const T& element : array)
            if (!(element == value)) result.push_back(element);
        return result;
    }

    // The block of `count` elements at `indice` moved `decalage` places
    // (negative: towards the front); the elements it passes close the gap.
    // The block start, its length and the move are clamped to the array.
    template <class T>
    static Array<T> Shift(const Array<T>& array, int indice, int count, int decalage) {
        Array<T> result = array;
        const long long length = Size(array);
        if (length == 0) return result;
        const long long s = indice < 0 ? 0 : std::min<long long>(indice, length - 1);
        const long long c = count < 0 ? 0 : std::min<long long>(count, length - s);
        long long d;
        if (s + decalage < 0)
            d = -s;
        else if (s + decalage + c >= length)
            d = length - c - s;
        else
            d = decalage;
        const auto at = [&](long long i) { return array.begin() + static_cast<std::ptrdiff_t>(i); };
        Array<T> block(at(s), at(s + c));
        Array<T> passed = d >= 0 ? Array<T>(at(s + c), at(s + c + d)) : Array<T>(at(s + d), at(s));
        const long long passedAt = d >= 0 ? s : s + d + c;
        std::copy(passed.begin(), passed.end(), result.begin() + static_cast<std::ptrdiff_t>(passedAt));
        std::copy(block.begin(), block.end(), result.begin() + static_cast<std::ptrdiff_t>(s + d));
        return result;
    }

    template <class T>
    static std::optional<Array<T>> Shift(const std::optional<Array<T>>& array, int indice, int count,
                                         int decalage) {
        if (!array) return std::nullopt;
        return Shift(*array, indice, count, decalage);
    }

    template <class T>
    static Array<T> Shr(const Array<T>& array, int indice) {
        return Shift(array, indice, 1, 1);
    }

    template <class T>
    static std::optional<Array<T>> Shr(const std::optional<Array<T>>& array, int indice) {
        return Shift(array, indice, 1, 1);
    }

    template <class T>
    static Array<T> Shl(const Array<T>& array, int indice) {
        return Shift(array, indice, 1, -1);
    }

    template <class T>
    static std::optional<Array<T>> Shl(const std::optional<Array<T>>& array, int indice) {
        return Shift(array, indice, 1, -1);
    }

    // `Concat({a, b, c})`; no arrays give an empty array.
    template <class T>
    static Array<T> Concat(std::initializer_list<Array<T>> arrays) {
        return ConcatRange(arrays.begin(), arrays.end());
    }

    template <class T>
    static Array<T> Concat(const Array<Array<T>>& arrays) {
        return ConcatRange(arrays.begin(), arrays.end());
    }

    template <class T>
    static Array<T> SubArray(const Array<T>& source, int start, int end) {
        CheckRange(start, end - start + 1, Size(source), "SubArray");
        return Array<T>(source.begin() + start, source.begin() + (end + 1));
    }

    template <class T>
    static Array<T> Shuffle(const Array<T>& array) {
        return Shuffle(array, 0, Size(array) - 1);
    }

    // The inclusive range `start`..`end` in random order; the rest in place.
    // Each element of the range draws a distinct key below 2^31 - 1 and the
    // range is written back in key order: a uniform permutation.
    template <class T>
    static Array<T> Shuffle(const Array<T>& array, int start, int end) {
        CheckRange(start, end - start + 1, Size(array), "Shuffle");
        ArrayToolsDetail::Generator generator = NewGenerator();
        const size_t count = static_cast<size_t>(end - start + 1);
        Array<T> result = array;
        size_t at = static_cast<size_t>(start);
        for (size_t place : App::Model::KeyOrder(count, generator))
            result[at++] = array[static_cast<size_t>(start) + place];
        return result;
    }

    template <class T>
    static Array<T> Sow(const Array<T>& array, const Value<T>& value, int count) {
        return Sow(array, value, count, 0, Size(array) - 1, true);
    }

    // `count` copies of `value` inserted one after another at random places
    // from just before `lowerBound` to just after `upperBound` (with the
    // bounds), or strictly between the two elements (without them).
    template <class T>
    static Array<T> Sow(const Array<T>& array, const Value<T>& value, int count, int lowerBound,
                        int upperBound, bool includeBounds) {
        Array<T> result = array;
        if (count < 1) return result;
        long long lowest = includeBounds ? lowerBound : static_cast<long long>(lowerBound) + 1;
        long long highest = includeBounds ? static_cast<long long>(upperBound) + 1 : upperBound;
        if (lowest < 0 || highest > Size(array))
            throw std::out_of_range("Sow: bounds " + std::to_string(lowerBound) + ".." +
                                    std::to_string(upperBound) + " reach outside an array of " +
                                    std::to_string(array.size()));
        if (lowest > highest)
            throw std::invalid_argument("Sow: no place to insert between " + std::to_string(lowerBound) +
                                        " and " + std::to_string(upperBound));
        ArrayToolsDetail::Generator generator = NewGenerator();
        for (int i = 0; i < count; ++i) {
            long long position = std::uniform_int_distribution<long long>(lowest, highest)(generator);
            result.insert(result.begin() + static_cast<std::ptrdiff_t>(position), value);
            ++highest;
        }
        return result;
    }

    template <class T>
    static Array<T> CreateRepeat(const T& value, int count) {
        CheckCount(count, "CreateRepeat");
        return Array<T>(static_cast<size_t>(count), value);
    }

    // `count` integers drawn uniformly from [min, max).
    static Array<int> CreateRandom(int count, int min, int max) {
        CheckCount(count, "CreateRandom");
        Array<int> result;
        if (count == 0) return result;
        if (max <= min)
            throw std::invalid_argument("CreateRandom: the range [" + std::to_string(min) + ", " +
                                        std::to_string(max) + ") holds no number");
        ArrayToolsDetail::Generator generator = NewGenerator();
        std::uniform_int_distribution<int> draw(min, max - 1);
        result.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) result.push_back(draw(generator));
        return result;
    }

    // Element i is `constructor()`, called once per element in index order.
    template <class F>
    requires ArrayToolsDetail::PlainConstructor<F>
    static auto Create(int count, F constructor) -> Array<std::decay_t<std::invoke_result_t<F&>>> {
        CheckCount(count, "Create");
        Array<std::decay_t<std::invoke_result_t<F&>>> result;
        result.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) result.push_back(constructor());
        return result;
    }

    // Element i is `constructor(i)`.
    template <class F>
    requires ArrayToolsDetail::IndexConstructor<F>
    static auto Create(int count, F constructor) -> Array<std::decay_t<std::invoke_result_t<F&, int>>> {
        CheckCount(count, "Create");
        Array<std::decay_t<std::invoke_result_t<F&, int>>> result;
        result.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) result.push_back(constructor(i));
        return result;
    }

    // Every element replaced by `selectFunc(element)`, in index order.
    template <class T, class F>
    requires ArrayToolsDetail::ElementFunction<F, T>
    static Array<T> Update(const Array<T>& array, F selectFunc) {
        return Update(array, std::move(selectFunc), 0, Size(array) - 1);
    }

    template <class T, class F>
    requires ArrayToolsDetail::ElementFunction<F, T>
    static Array<T> Update(const Array<T>& array, F selectFunc, int start, int end) {
        CheckRange(start, end - start + 1, Size(array), "Update");
        Array<T> result = array;
        auto out = result.begin() + start;
        for (int i = start; i <= end; ++i, ++out) *out = selectFunc(*out);
        return result;
    }

    // Every element replaced by `selectFunc(element, index)`, in index order.
    template <class T, class F>
    requires ArrayToolsDetail::IndexedFunction<F, T>
    static Array<T> Update(const Array<T>& array, F selectFunc) {
        return Update(array, std::move(selectFunc), 0, Size(array) - 1);
    }

    template <class T, class F>
    requires ArrayToolsDetail::IndexedFunction<F, T>
    static Array<T> Update(const Array<T>& array, F selectFunc, int start, int end) {
        CheckRange(start, end - start + 1, Size(array), "Update");
        Array<T> result = array;
        auto out = result.begin() + start;
        for (int i = start; i <= end; ++i, ++out) *out = selectFunc(*out, i);
        return result;
    }

    template <class T>
    static int CountMatch(const Array<T>& array, const Value<T>& value) {
        int n = 0;
        for (const T& element : array)
            if (element == value) ++n;
        return n;
    }

    template <class T>
    static int IndexOf(const Array<T>& array, const Value<T>& value) {
        for (size_t i = 0; i < array.size(); ++i)
            if (array[i] == value) return static_cast<int>(i);
        return -1;
    }

    template <class T>
    static int LastIndexOf(const Array<T>& array, const Value<T>& value) {
        for (size_t i = array.size(); i-- > 0;)
            if (array[i] == value) return static_cast<int>(i);
        return -1;
    }

    template <class T>
    static T Random(const Array<T>& array) {
        if (array.empty()) throw std::out_of_range("Random: the array is empty");
        ArrayToolsDetail::Generator generator = NewGenerator();
        std::uniform_int_distribution<size_t> index(0, array.size() - 1);
        return array[index(generator)];
    }

    // `count` distinct integers from [min, max), in random order.
    static Array<int> CreateRandomUnique(int count, int min, int max) {
        if (static_cast<long long>(max) - min > INT_MAX)
            throw std::invalid_argument("CreateRandomUnique: the range [" + std::to_string(min) + ", " +
                                        std::to_string(max) + ") is too large");
        Array<int> all = Create(max - min, [min](int i) { return min + i; });
        return SubArray(Shuffle(all), 0, count - 1);
    }

  private:
    template <class T>
    static int Size(const Array<T>& array) {
        return static_cast<int>(array.size());
    }

    static ArrayToolsDetail::Generator NewGenerator() {
        return ArrayToolsDetail::Generator(engine::Random::NewSeed());
    }

    template <class It>
    static auto ConcatRange(It first, It last) -> std::decay_t<decltype(*first)> {
        std::decay_t<decltype(*first)> result;
        for (It it = first; it != last; ++it) result.insert(result.end(), it->begin(), it->end());
        return result;
    }

    // The checks throw from functions of their own that are never inlined:
    // the common path stays short, and the compiler sees plainly that no
    // element is touched after a failed check.
    [[noreturn]] [[gnu::noinline]] static void Fail(bool outOfRange, const std::string& message) {
        if (outOfRange) throw std::out_of_range(message);
        throw std::invalid_argument(message);
    }

    static void CheckCount(int count, const char* operation) {
        if (count < 0)
            Fail(false, std::string(operation) + ": count " + std::to_string(count) + " is negative");
    }

    // A place to insert: 0 to length.
    static void CheckPosition(int index, int length, const char* what) {
        if (index < 0 || index > length)
            Fail(true, std::string(what) + " " + std::to_string(index) + " is outside 0.." +
                           std::to_string(length));
    }

    // `count` elements from `start`, all inside an array of `length`.
    static void CheckRange(int start, int count, int length, const char* operation) {
        if (count < 0)
            Fail(false, std::string(operation) + ": the range from " + std::to_string(start) +
                            " has a negative length " + std::to_string(count));
        if (start < 0 || static_cast<long long>(start) + count > length)
            Fail(true, std::string(operation) + ": " + std::to_string(count) + " elements from " +
                           std::to_string(start) + " reach outside an array of " + std::to_string(length));
    }
};

}  // namespace App::Tools
