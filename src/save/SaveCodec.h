#pragma once
// The save encoding of typed values: how each C++ type becomes compact JSON
// text and how it is read back.
//
// Declaring a record. A saved record is a struct of public fields that lists
// them once; the same list drives writing (in list order) and reading (any
// order). Defaults come from the member initialisers: a member missing from the
// stored text keeps its initial value.
//
//     struct UpgradeLevel {
//         UpgradeType upgradeType = UpgradeType::FlickPower;
//         int Level = 1;
//         FLICK_SAVE_FIELDS(UpgradeLevel, upgradeType, Level)
//     };
//
// The macro defines `static constexpr auto Fields()`, a tuple of
// Save::Field{name, member pointer}; write it by hand when a JSON name must
// differ from the member's name. When a field shares its type's name
// (`HandView HandView`), spell the type through its scope (`::HandView`)
// everywhere in that record, including uses before the field.
//
// Declaring an enumeration. Enumerations are stored by member name. Next to the
// enumeration, at namespace scope (it is found by argument-dependent lookup):
//
//     enum class UpgradeType { FlickPower, SkillCharge, Health };
//     FLICK_SAVE_ENUM(UpgradeType, FlickPower, SkillCharge, Health)
//
// Supported types: bool, int, int64_t, float, double, std::string,
// enumerations, records, std::optional<T> (null when empty; use it where a
// record may be absent), std::vector<T>, std::set<T>, and std::map /
// std::unordered_map. A map keyed by string or enumeration is an object with
// the key names as members; any other key type gives an array of
// {"Key":...,"Value":...} objects. Further types specialise Save::Codec<T>
// with static Write(std::string&, const T&) and Read(JsonReader&, T&).
//
// Reading rules: members may come in any order; unknown members are skipped
// whole; `null` for a record, string or container leaves the member as it was
// (for std::optional it means empty); an enumeration may also be read from its
// integer value. Everything else that does not fit the type throws JsonError.
#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "save/JsonText.h"

namespace Save {

// One saved field of record R.
template <class R, class M>
struct Field {
    std::string_view name;
    M R::*member;
};

template <class R, class M>
constexpr Field<R, M> MakeField(std::string_view name, M R::*member) {
    return {name, member};
}

// One member of an enumeration's name table.
template <class E>
struct EnumName {
    E value;
    std::string_view name;
};

template <class T>
concept SaveRecord = requires { T::Fields(); };

template <class T>
concept SaveEnum = std::is_enum_v<T> && requires(T v) { EnumNames(v); };

template <class T>
struct Codec;  // specialised below for every supported type

// Name of an enumeration value from its table; empty when the value has none.
template <SaveEnum E>
constexpr std::string_view EnumToName(E value) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.value == value) return entry.name;
    return {};
}

template <SaveEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& entry : EnumNames(E{}))
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

// ---- scalars ---------------------------------------------------------------

template <>
struct Codec<bool> {
    static void Write(std::string& out, bool v) { JsonWrite::Bool(out, v); }
    static void Read(JsonReader& in, bool& v) {
        if (in.Peek() != JsonReader::Kind::Bool) in.Fail("expected true or false");
        v = in.ReadBool();
    }
};

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct Codec<I> {
    static void Write(std::string& out, I v) { JsonWrite::Int(out, static_cast<int64_t>(v)); }
    static void Read(JsonReader& in, I& v) {
        if (in.Peek() != JsonReader::Kind::Number) in.Fail("expected a number");
        int64_t x = in.ReadInt64();
        if (x < static_cast<int64_t>(std::numeric_limits<I>::min()) ||
            (x > 0 && static_cast<uint64_t>(x) > static_cast<uint64_t>(std::numeric_limits<I>::max())))
            in.Fail("integer out of range");
        v = static_cast<I>(x);
    }
};

template <>
struct Codec<float> {
    static void Write(std::string& out, float v) { JsonWrite::Float(out, v); }
    static void Read(JsonReader& in, float& v) {
        if (in.Peek() != JsonReader::Kind::Number) in.Fail("expected a number");
        v = in.ReadFloat();
    }
};

template <>
struct Codec<double> {
    static void Write(std::string& out, double v) { JsonWrite::Double(out, v); }
    static void Read(JsonReader& in, double& v) {
        if (in.Peek() != JsonReader::Kind::Number) in.Fail("expected a number");
        v = in.ReadDouble();
    }
};

template <>
struct Codec<std::string> {
    static void Write(std::string& out, const std::string& v) { JsonWrite::String(out, v); }
    static void Read(JsonReader& in, std::string& v) {
        if (in.ConsumeNull()) return;
        if (in.Peek() != JsonReader::Kind::String) in.Fail("expected a string");
        in.ReadString(v);
    }
};

template <SaveEnum E>
struct Codec<E> {
    using Underlying = std::underlying_type_t<E>;
    static void Write(std::string& out, E v) {
        std::string_view name = EnumToName(v);
        if (name.empty()) JsonWrite::Int(out, static_cast<int64_t>(v));  // a value outside the table
        else JsonWrite::String(out, name);
    }
    static void Read(JsonReader& in, E& v) {
        if (in.Peek() == JsonReader::Kind::Number) {
            Underlying raw{};
            Codec<Underlying>::Read(in, raw);
            v = static_cast<E>(raw);
            return;
        }
        if (in.Peek() != JsonReader::Kind::String) in.Fail("expected an enumeration name");
        std::string name = in.ReadString();
        auto value = EnumFromName<E>(name);
        if (!value) in.Fail("unknown enumeration name");
        v = *value;
    }
};

// ---- records -----------------------------------------------------------------

template <SaveRecord R>
struct Codec<R> {
    static void Write(std::string& out, const R& record) {
        out += '{';
        bool first = true;
        std::apply(
            [&](const auto&... field) {
                ((WriteMember(out, first, field.name, record.*(field.member))), ...);
            },
            R::Fields());
        out += '}';
    }

    static void Read(JsonReader& in, R& record) {
        if (in.ConsumeNull()) return;
        if (in.Peek() != JsonReader::Kind::Object) in.Fail("expected an object");
        in.BeginObject();
        std::string name;
        while (in.NextMember(name)) {
            bool known = std::apply(
                [&](const auto&... field) {
                    return ((field.name == name ? (ReadMember(in, record.*(field.member)), true) : false) || ...);
                },
                R::Fields());
            if (!known) in.SkipValue();
        }
    }

private:
    template <class M>
    static void WriteMember(std::string& out, bool& first, std::string_view name, const M& value) {
        if (!first) out += ',';
        first = false;
        JsonWrite::String(out, name);
        out += ':';
        Codec<M>::Write(out, value);
    }
    template <class M>
    static void ReadMember(JsonReader& in, M& value) {
        Codec<M>::Read(in, value);
    }
};

template <class T>
struct Codec<std::optional<T>> {
    static void Write(std::string& out, const std::optional<T>& v) {
        if (v) Codec<T>::Write(out, *v);
        else JsonWrite::Null(out);
    }
    static void Read(JsonReader& in, std::optional<T>& v) {
        if (in.ConsumeNull()) {
            v.reset();
            return;
        }
        v.emplace();
        Codec<T>::Read(in, *v);
    }
};

// ---- containers ----------------------------------------------------------------

template <class C>
struct SequenceCodec {
    using Element = typename C::value_type;
    static void Write(std::string& out, const C& items) {
        out += '[';
        bool first = true;
        for (const auto& item : items) {
            if (!first) out += ',';
            first = false;
            Codec<Element>::Write(out, item);
        }
        out += ']';
    }
    static void Read(JsonReader& in, C& items) {
        if (in.ConsumeNull()) return;
        if (in.Peek() != JsonReader::Kind::Array) in.Fail("expected an array");
        items.clear();
        in.BeginArray();
        while (in.NextElement()) {
            Element e{};
            Codec<Element>::Read(in, e);
            if constexpr (requires { items.push_back(std::move(e)); }) items.push_back(std::move(e));
            else items.insert(std::move(e));
        }
    }
};

template <class T, class A>
struct Codec<std::vector<T, A>> : SequenceCodec<std::vector<T, A>> {};
template <class T, class L, class A>
struct Codec<std::set<T, L, A>> : SequenceCodec<std::set<T, L, A>> {};

template <class M>
struct MapCodec {
    using Key = typename M::key_type;
    using Value = typename M::mapped_type;
    static constexpr bool namedKeys = std::is_same_v<Key, std::string> || SaveEnum<Key>;

    static void Write(std::string& out, const M& map) {
        out += namedKeys ? '{' : '[';
        bool first = true;
        for (const auto& [key, value] : map) {
            if (!first) out += ',';
            first = false;
            if constexpr (namedKeys) {
                if constexpr (SaveEnum<Key>) {
                    std::string_view name = EnumToName(key);
                    if (name.empty()) throw JsonError("map key outside its enumeration's names");
                    JsonWrite::String(out, name);
                } else {
                    JsonWrite::String(out, key);
                }
                out += ':';
                Codec<Value>::Write(out, value);
            } else {
                out += "{\"Key\":";
                Codec<Key>::Write(out, key);
                out += ",\"Value\":";
                Codec<Value>::Write(out, value);
                out += '}';
            }
        }
        out += namedKeys ? '}' : ']';
    }

    static void Read(JsonReader& in, M& map) {
        if (in.ConsumeNull()) return;
        map.clear();
        std::string name;
        if constexpr (namedKeys) {
            if (in.Peek() != JsonReader::Kind::Object) in.Fail("expected an object");
            in.BeginObject();
            while (in.NextMember(name)) {
                Key key{};
                if constexpr (SaveEnum<Key>) {
                    auto value = EnumFromName<Key>(name);
                    if (!value) in.Fail("unknown enumeration name as map key");
                    key = *value;
                } else {
                    key = name;
                }
                Value value{};
                Codec<Value>::Read(in, value);
                map.insert_or_assign(std::move(key), std::move(value));
            }
        } else {
            if (in.Peek() != JsonReader::Kind::Array) in.Fail("expected an array");
            in.BeginArray();
            while (in.NextElement()) {
                if (in.Peek() != JsonReader::Kind::Object) in.Fail("expected a {Key, Value} object");
                in.BeginObject();
                Key key{};
                Value value{};
                bool hasKey = false;
                while (in.NextMember(name)) {
                    if (name == "Key") {
                        Codec<Key>::Read(in, key);
                        hasKey = true;
                    } else if (name == "Value") {
                        Codec<Value>::Read(in, value);
                    } else {
                        in.SkipValue();
                    }
                }
                if (!hasKey) in.Fail("map entry without Key");
                map.insert_or_assign(std::move(key), std::move(value));
            }
        }
    }
};

template <class K, class V, class L, class A>
struct Codec<std::map<K, V, L, A>> : MapCodec<std::map<K, V, L, A>> {};
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : MapCodec<std::unordered_map<K, V, H, E, A>> {};

// ---- whole texts -----------------------------------------------------------------

// The compact text of value; throws JsonError when the value cannot be written.
template <class T>
std::string Encode(const T& value) {
    std::string out;
    Codec<T>::Write(out, value);
    return out;
}

// Reads a whole text as T; throws JsonError on anything the rules reject.
template <class T>
T Decode(std::string_view text) {
    JsonReader in(text);
    T value{};
    Codec<T>::Read(in, value);
    in.Finish();
    return value;
}

} // namespace Save

// ---- declaration macros ---------------------------------------------------------------

#define FLICK_SAVE_PARENS ()
#define FLICK_SAVE_EXPAND(...) FLICK_SAVE_EXPAND4(FLICK_SAVE_EXPAND4(FLICK_SAVE_EXPAND4(FLICK_SAVE_EXPAND4(__VA_ARGS__))))
#define FLICK_SAVE_EXPAND4(...) FLICK_SAVE_EXPAND3(FLICK_SAVE_EXPAND3(FLICK_SAVE_EXPAND3(FLICK_SAVE_EXPAND3(__VA_ARGS__))))
#define FLICK_SAVE_EXPAND3(...) FLICK_SAVE_EXPAND2(FLICK_SAVE_EXPAND2(FLICK_SAVE_EXPAND2(FLICK_SAVE_EXPAND2(__VA_ARGS__))))
#define FLICK_SAVE_EXPAND2(...) FLICK_SAVE_EXPAND1(FLICK_SAVE_EXPAND1(FLICK_SAVE_EXPAND1(FLICK_SAVE_EXPAND1(__VA_ARGS__))))
#define FLICK_SAVE_EXPAND1(...) __VA_ARGS__
// FLICK_SAVE_FOR_EACH(m, T, a, b, c) → m(T, a), m(T, b), m(T, c)
#define FLICK_SAVE_FOR_EACH(macro, type, ...) \
    __VA_OPT__(FLICK_SAVE_EXPAND(FLICK_SAVE_FOR_EACH_STEP(macro, type, __VA_ARGS__)))
#define FLICK_SAVE_FOR_EACH_STEP(macro, type, first, ...) \
    macro(type, first) __VA_OPT__(, FLICK_SAVE_FOR_EACH_AGAIN FLICK_SAVE_PARENS(macro, type, __VA_ARGS__))
#define FLICK_SAVE_FOR_EACH_AGAIN() FLICK_SAVE_FOR_EACH_STEP

#define FLICK_SAVE_FIELD_ENTRY(type, member) ::Save::MakeField(#member, &type::member)
#define FLICK_SAVE_ENUM_ENTRY(type, member) ::Save::EnumName<type>{type::member, #member}

// Inside a record: lists its saved fields in declaration order.
#define FLICK_SAVE_FIELDS(type, ...) \
    static constexpr auto Fields() { return std::make_tuple(FLICK_SAVE_FOR_EACH(FLICK_SAVE_FIELD_ENTRY, type, __VA_ARGS__)); }

// At namespace scope next to an enumeration: its members' saved names.
#define FLICK_SAVE_ENUM(type, ...) \
    constexpr auto EnumNames(type) { return std::array{FLICK_SAVE_FOR_EACH(FLICK_SAVE_ENUM_ENTRY, type, __VA_ARGS__)}; }
