// std::uniform_int_distribution for the web build, drawing the same numbers
// from the same generator as the desktop build's standard library (GCC's
// libstdc++, on a 64-bit system), so that one seed deals the same boards in
// the browser as on the desktop. The standard fixes the generators
// (mt19937, seed_seq) but leaves the distributions' algorithms to each
// library, and the toolchain's libc++ draws differently.
//
// Force-included ahead of everything else in the web build (web/Web.cmake):
// libc++'s own class is declared under another name first, so that its other
// headers (shuffle, sample) find this one.
#pragma once

#define uniform_int_distribution pairhunt_libcxx_uniform_int_distribution
#include <__random/uniform_int_distribution.h>
#undef uniform_int_distribution

#include <cstdint>
#include <limits>
#include <type_traits>

_LIBCPP_BEGIN_NAMESPACE_STD

template <class IntType = int>
class uniform_int_distribution {
    static_assert(is_integral<IntType>::value, "uniform_int_distribution needs an integer type");

  public:
    using result_type = IntType;

    class param_type {
      public:
        using distribution_type = uniform_int_distribution;
        param_type() : param_type(0) {}
        explicit param_type(IntType a, IntType b = numeric_limits<IntType>::max()) : _a(a), _b(b) {}
        result_type a() const { return _a; }
        result_type b() const { return _b; }
        friend bool operator==(const param_type& x, const param_type& y) {
            return x._a == y._a && x._b == y._b;
        }
        friend bool operator!=(const param_type& x, const param_type& y) { return !(x == y); }

      private:
        IntType _a, _b;
    };

    uniform_int_distribution() : uniform_int_distribution(0) {}
    explicit uniform_int_distribution(IntType a, IntType b = numeric_limits<IntType>::max()) : _param(a, b) {}
    explicit uniform_int_distribution(const param_type& p) : _param(p) {}

    void reset() {}
    result_type a() const { return _param.a(); }
    result_type b() const { return _param.b(); }
    param_type param() const { return _param; }
    void param(const param_type& p) { _param = p; }
    result_type min() const { return a(); }
    result_type max() const { return b(); }

    template <class G>
    result_type operator()(G& g) {
        return (*this)(g, _param);
    }

    // libstdc++'s algorithm: Lemire's nearly divisionless downscaling for
    // generators of exactly 32 or 64 bits, division with rejection for other
    // ranges, and upscaling by recursion for ranges wider than the
    // generator's. The arithmetic is in 64 bits (or wider), as there.
    template <class G>
    result_type operator()(G& g, const param_type& p) {
        using U = common_type_t<make_unsigned_t<typename G::result_type>, make_unsigned_t<IntType>,
                                unsigned long long>;
        constexpr U urngmin = G::min();
        constexpr U urngmax = G::max();
        constexpr U urngrange = urngmax - urngmin;
        const U urange = U(p.b()) - U(p.a());
        U ret = 0;
        if (urngrange > urange) {
            const U uerange = urange + 1;
            if (urngrange == numeric_limits<uint64_t>::max()) {
                ret = static_cast<U>(Nd<unsigned __int128>(g, static_cast<uint64_t>(uerange)));
            } else if (urngrange == numeric_limits<uint32_t>::max()) {
                ret = static_cast<U>(Nd<uint64_t>(g, static_cast<uint32_t>(uerange)));
            } else {
                const U scaling = urngrange / uerange;
                const U past = uerange * scaling;
                do ret = U(g()) - urngmin;
                while (ret >= past);
                ret /= scaling;
            }
        } else if (urngrange < urange) {
            // Only a generator narrower than the arithmetic gets here; for
            // one as wide, urngrange + 1 is 0 and the branch is left out.
            if constexpr (urngrange < numeric_limits<U>::max()) {
                U tmp;
                do {
                    constexpr U uerngrange = urngrange + 1;
                    tmp =
                        uerngrange * U((*this)(g, param_type(0, static_cast<IntType>(urange / uerngrange))));
                    ret = tmp + (U(g()) - urngmin);
                } while (ret > urange || ret < tmp);
            }
        } else {
            ret = U(g()) - urngmin;
        }
        return static_cast<result_type>(ret + U(p.a()));
    }

    friend bool operator==(const uniform_int_distribution& x, const uniform_int_distribution& y) {
        return x._param == y._param;
    }
    friend bool operator!=(const uniform_int_distribution& x, const uniform_int_distribution& y) {
        return !(x == y);
    }

  private:
    template <class Wide, class G, class Narrow>
    static Narrow Nd(G& g, Narrow range) {
        Wide product = Wide(g()) * Wide(range);
        Narrow low = Narrow(product);
        if (low < range) {
            Narrow threshold = Narrow(-range) % range;
            while (low < threshold) {
                product = Wide(g()) * Wide(range);
                low = Narrow(product);
            }
        }
        return Narrow(product >> numeric_limits<Narrow>::digits);
    }

    param_type _param;
};

_LIBCPP_END_NAMESPACE_STD
