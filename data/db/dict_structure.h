#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The dictionary definitions of a configuration, and the form in which the database stores them.
namespace ks {

/// A field of any other code has a text column but refuses every value.
enum class DictFieldType : int32_t {
    Unknown = -1,
    Text = 0,
    UnsignedInteger = 1,
    Integer = 2,
    Real = 3,
    UnsignedReal = 4,
    AutoIncrement = 5,
    /// Days since 30 December 1899, the time of day as the fraction.
    DateTime = 6,
};

/// The field belongs to the dictionary's unique key.
inline constexpr uint32_t DICT_FIELD_KEY = 1;
/// The field has an index of its own.
inline constexpr uint32_t DICT_FIELD_SORTED = 2;

struct CDictFieldDesc {
    DictFieldType type = DictFieldType::Unknown;
    QString name;
    /// Bytes of a text, bytes of an integer on the wire, decimals of a real.
    int32_t length = 0;
    uint32_t flags = 0;
    /// Carried for the PC program; neither stored nor compared.
    int32_t hostValue1 = -1;
    int32_t hostValue2 = 0;

    /// An autoincrement field is never part of the key, whatever its flags say.
    [[nodiscard]] bool IsKey() const;
    [[nodiscard]] bool IsSorted() const;
    /// Either integer type, or autoincrement.
    [[nodiscard]] bool IsInteger() const;
    /// Either real type; a date is not one.
    [[nodiscard]] bool IsReal() const;
    /// Bytes in the transfer form: 8 for reals and dates, 4 for autoincrement, else the length (at
    /// most, for a text).
    [[nodiscard]] int Width() const;

    [[nodiscard]] bool IsEqual(const CDictFieldDesc& other) const;
};

/// A combined sort order.
struct CDictIndexDesc {
    std::vector<uint8_t> fields;

    bool operator==(const CDictIndexDesc&) const = default;
};

struct CDictTableDesc {
    QString name;
    int32_t id = -1;
    std::vector<CDictFieldDesc> fields;
    std::vector<CDictIndexDesc> indexes;

    /// Null outside the fields.
    [[nodiscard]] const CDictFieldDesc* GetField(int field) const;
    [[nodiscard]] int GetFieldCount() const { return static_cast<int>(fields.size()); }
    [[nodiscard]] int GetKeyFieldCount() const;
    [[nodiscard]] int GetAutoIncrementCount() const;

    /// Whether a table built for one serves the other. Sort orders without fields do not count.
    [[nodiscard]] bool IsEqual(const CDictTableDesc& other) const;

    /// The stored form, version 2.
    [[nodiscard]] std::string Write() const;
    /// Reads versions 0 to 2; empty for anything else and for a record that is cut short.
    [[nodiscard]] static std::optional<CDictTableDesc> Read(std::string_view bytes);
};

struct CDictStructure {
    /// In configuration order; an index into this list is a dictionary's "position".
    std::vector<CDictTableDesc> tables;

    [[nodiscard]] int GetTableCount() const { return static_cast<int>(tables.size()); }
    /// Both null when there is no such dictionary.
    [[nodiscard]] const CDictTableDesc* GetTable(int position) const;
    [[nodiscard]] const CDictTableDesc* FindTableById(int id) const;
};

} // namespace ks
