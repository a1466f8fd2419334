#include "data/db/dict_structure.h"

#include "base/byte_reader.h"
#include "base/byte_writer.h"
#include "base/code_pages.h"

#include <algorithm>

namespace ks {
namespace {

constexpr uint32_t kVersionWithIndexes = 1;
constexpr uint32_t kVersionWithWideNames = 2;
constexpr uint32_t kCurrentVersion = 2;

template <typename T>
const T* ElementOrNull(const std::vector<T>& list, int index) {
    return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

std::vector<CDictIndexDesc> WithoutEmpty(std::vector<CDictIndexDesc> indexes) {
    std::erase(indexes, CDictIndexDesc{});
    return indexes;
}

void WriteName(CByteWriter& writer, const QString& name) {
    writer.WriteUtf16(name).Write<uint16_t>(0);
}

QString ReadName(CByteReader& reader) {
    QString name;
    while (const auto unit = reader.Read<uint16_t>())
        name += QChar(unit);
    return name;
}

CDictFieldDesc ReadField(CByteReader& reader, uint32_t version) {
    CDictFieldDesc field;
    field.name = version >= kVersionWithWideNames ? ReadName(reader)
                                                  : AnsiToWide(reader.ReadZeroTerminated());
    field.type = static_cast<DictFieldType>(reader.Read<int32_t>());
    field.length = reader.Read<int32_t>();
    field.flags = reader.Read<uint32_t>();
    return field;
}

} // namespace

bool CDictFieldDesc::IsKey() const {
    return (flags & DICT_FIELD_KEY) && type != DictFieldType::AutoIncrement;
}

bool CDictFieldDesc::IsSorted() const {
    return flags & DICT_FIELD_SORTED;
}

bool CDictFieldDesc::IsInteger() const {
    return type == DictFieldType::UnsignedInteger || type == DictFieldType::Integer ||
           type == DictFieldType::AutoIncrement;
}

bool CDictFieldDesc::IsReal() const {
    return type == DictFieldType::Real || type == DictFieldType::UnsignedReal;
}

int CDictFieldDesc::Width() const {
    if (IsReal() || type == DictFieldType::DateTime)
        return int{sizeof(double)};
    // The row number is one 32-bit value, whatever length the configuration gave the field.
    if (type == DictFieldType::AutoIncrement)
        return int{sizeof(int32_t)};
    return std::max(length, 0);
}

bool CDictFieldDesc::IsEqual(const CDictFieldDesc& other) const {
    return type == other.type && length == other.length && flags == other.flags &&
           name == other.name;
}

const CDictFieldDesc* CDictTableDesc::GetField(int field) const {
    return ElementOrNull(fields, field);
}

int CDictTableDesc::GetKeyFieldCount() const {
    return static_cast<int>(std::ranges::count_if(fields, &CDictFieldDesc::IsKey));
}

int CDictTableDesc::GetAutoIncrementCount() const {
    return static_cast<int>(
        std::ranges::count(fields, DictFieldType::AutoIncrement, &CDictFieldDesc::type));
}

bool CDictTableDesc::IsEqual(const CDictTableDesc& other) const {
    return id == other.id && name == other.name &&
           std::ranges::equal(fields, other.fields, &CDictFieldDesc::IsEqual) &&
           WithoutEmpty(indexes) == WithoutEmpty(other.indexes);
}

std::string CDictTableDesc::Write() const {
    CByteWriter writer;
    writer.Write<uint32_t>(kCurrentVersion);
    writer.Write<int32_t>(id);
    WriteName(writer, name);
    writer.Write<uint32_t>(fields.size());
    for (const CDictFieldDesc& field : fields) {
        WriteName(writer, field.name);
        writer.Write<int32_t>(static_cast<int32_t>(field.type));
        writer.Write<int32_t>(field.length);
        writer.Write<uint32_t>(field.flags);
    }
    writer.Write<uint32_t>(indexes.size());
    for (const CDictIndexDesc& index : indexes) {
        writer.Write<uint32_t>(index.fields.size());
        for (const uint8_t field : index.fields)
            writer.Write<uint8_t>(field);
    }
    return writer.Take();
}

std::optional<CDictTableDesc> CDictTableDesc::Read(std::string_view bytes) {
    CByteReader reader(bytes);
    const auto version = reader.Read<uint32_t>();
    if (version > kCurrentVersion)
        return std::nullopt;

    CDictTableDesc table;
    table.id = reader.Read<int32_t>();
    table.name = ReadName(reader);
    for (auto left = reader.Read<uint32_t>(); left > 0 && reader.Ok(); --left)
        table.fields.push_back(ReadField(reader, version));
    if (version >= kVersionWithIndexes) {
        for (auto left = reader.Read<uint32_t>(); left > 0 && reader.Ok(); --left) {
            const std::string_view numbers = reader.ReadBytes(reader.Read<uint32_t>());
            if (!numbers.empty())
                table.indexes.push_back({{numbers.begin(), numbers.end()}});
        }
    }
    return reader.Ok() ? std::optional(std::move(table)) : std::nullopt;
}

const CDictTableDesc* CDictStructure::GetTable(int position) const {
    return ElementOrNull(tables, position);
}

const CDictTableDesc* CDictStructure::FindTableById(int id) const {
    const auto found = std::ranges::find(tables, id, &CDictTableDesc::id);
    return found == tables.end() ? nullptr : &*found;
}

} // namespace ks
