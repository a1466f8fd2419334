#include "base/settings/barcode_storage.h"

#include "base/format.h"
#include "base/settings/ini_value.h"

#include <algorithm>

namespace ks {
namespace {

constexpr QStringView kSection = u"AdvBarcode";
constexpr QStringView kTemplateCountKey = u"AdvBarcodeNum";
constexpr QStringView kElementCountKey = u"ElemsNum";

/// Far beyond any barcode; it keeps the arithmetic on the positions of a damaged file in range.
constexpr int32_t kMaxPosition = 0xFFFF;

// These two call `visit(key, value)` for each stored key. Templates and elements count from 1.

template <typename Template, typename Visitor>
void ForEachTemplateKey(Template& item, size_t number, Visitor visit) {
    visit(IndexedKeyName(number, u"Code"), item.code);
    visit(IndexedKeyName(number, u"Name"), item.name);
    visit(IndexedKeyName(number, u"PrefixBeg"), item.prefixBeg);
    visit(IndexedKeyName(number, u"PrefixEnd"), item.prefixEnd);
}

template <typename Element, typename Visitor>
void ForEachElementKey(Element& element, size_t templateNumber, size_t number, Visitor visit) {
    QStringView word;
    const auto key = [&](QStringView name) {
        return IndexedKeyName(templateNumber, Format(u"%s%s[%d]", word, name, number));
    };
    visit(key(u"NodeType"), element.nodeType);
    word = BarcodeElementKeyWord(element.nodeType);
    if (word.isEmpty())
        return;
    visit(key(u"Start"), element.start);
    visit(key(u"End"), element.end);
    if (IsCodeElement(element.nodeType)) {
        visit(key(u"LeaderZeros"), element.leaderZeros);
        visit(key(u"ZerosNum"), element.zerosNum);
    } else if (IsAmountElement(element.nodeType)) {
        visit(key(u"Mult"), element.mult);
        visit(key(u"ZeroAsEmpty"), element.zeroAsEmpty);
    }
}

size_t ReadCount(const CIniFile& ini, QStringView key) {
    return std::clamp(ini.GetInt(kSection, key), 0, kMaxStoredListSize);
}

CBarcodeTemplate LoadTemplate(const CIniFile& ini, size_t number) {
    const auto read = [&](QStringView key, auto& value) { ReadValue(ini, kSection, key, value); };
    CBarcodeTemplate item;
    ForEachTemplateKey(item, number, read);
    const size_t count = ReadCount(ini, IndexedKeyName(number, kElementCountKey));
    for (size_t elementNumber = 1; elementNumber <= count; ++elementNumber) {
        CBarcodeTemplateElement element;
        ForEachElementKey(element, number, elementNumber, read);
        for (int32_t* position : {&element.start, &element.end, &element.zerosNum})
            *position = std::clamp(*position, -kMaxPosition, kMaxPosition);
        item.AddElement(element);
    }
    return item;
}

} // namespace

CBarcodeTemplateList LoadBarcodeTemplates(const CIniFile& ini) {
    CBarcodeTemplateList templates;
    const size_t count = ReadCount(ini, kTemplateCountKey);
    if (count > 0)
        templates.items.clear();
    for (size_t number = 1; number <= count; ++number)
        templates.items.push_back(LoadTemplate(ini, number));
    return templates;
}

void SaveBarcodeTemplates(const CBarcodeTemplateList& templates, CIniFile& ini) {
    const auto write = [&](QStringView key, const auto& value) {
        WriteValue(ini, kSection, key, value);
    };
    write(kTemplateCountKey, templates.items.size());
    for (size_t number = 1; number <= templates.items.size(); ++number) {
        const CBarcodeTemplate& item = templates.items[number - 1];
        const auto& elements = item.GetElements();
        ForEachTemplateKey(item, number, write);
        write(IndexedKeyName(number, kElementCountKey), elements.size());
        for (size_t i = 0; i < elements.size(); ++i)
            ForEachElementKey(elements[i], number, i + 1, write);
    }
}

} // namespace ks
