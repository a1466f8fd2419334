#pragma once

#include "base/byte_reader.h"
#include "forms/model/text_style.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace ks {

/// The string section while a file is being loaded. The bytes must outlive it.
class CStringTable {
public:
    explicit CStringTable(std::string_view bytes);

    /// The text from the offset to the next zero or the table's end; an empty text beyond the
    /// table.
    ///
    /// Equal references share one text. Overlapping ones cannot, and a small hostile file could ask
    /// for terabytes with them, so past a generous multiple of the table's size there is no answer.
    [[nodiscard]] std::optional<QString> Get(uint32_t offset);

private:
    std::string_view m_bytes;
    std::unordered_map<uint32_t, QString> m_texts;
    size_t m_allowance;
};

/// Reads the 32-bit words of a section. As with any CByteReader a failure is final and later reads
/// give zeros, so read a whole record and then ask Ok.
class CConfigStream : private CByteReader {
public:
    CConfigStream(std::string_view bytes, CStringTable& strings)
        : CByteReader(bytes), m_strings(strings) {}

    using CByteReader::AtEnd;
    using CByteReader::Fail;
    using CByteReader::Ok;
    using CByteReader::Position;
    using CByteReader::Skip;

    int32_t ReadInt() { return Read<int32_t>(); }
    uint32_t ReadUnsigned() { return Read<uint32_t>(); }
    bool ReadBool() { return ReadInt() != 0; }
    QString ReadString();
    /// With a system colour resolved.
    ColorRef ReadColor() { return ResolveColor(ReadUnsigned()); }
    /// A font and its colour.
    CTextStyle ReadTextStyle();

    /// Takes the next word only if it is this one.
    [[nodiscard]] bool Accept(int32_t word);

    /// Reads a count and calls `readItem` that often, or until the stream fails. An item must take
    /// at least a word, so that no count can outlast the section.
    template <typename ReadItem>
    void ReadList(ReadItem readItem) {
        for (uint32_t left = ReadUnsigned(); left > 0 && Ok(); --left)
            readItem();
    }

private:
    CStringTable& m_strings;
};

} // namespace ks
