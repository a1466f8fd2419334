#include "base/settings/barcode_template.h"

#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "base/translate.h"
#include "platform/literals.h"

#include <QStringList>

#include <algorithm>
#include <set>
#include <span>

namespace ks {
namespace {

using Element = CBarcodeTemplateElement;
using Type = BarcodeElementType;

struct TypeInfo {
    Type type = Type::None;
    QStringView keyWord;
    QStringView name;
    QStringView shortName;
    QStringView maskLetter;
    QStringView repeatedError; ///< Empty when a template may have several of the type.
};

constexpr QStringView kSecondCode = u"Более одного элемента {Код, штрихкод, артикул}";

constexpr TypeInfo kTypes[] = {
    {Type::WareCode, u"WareCode", u"Код", u"Код", u"К", kSecondCode},
    {Type::Mark, u"Mark", u"Артикул", u"Артикул", u"А", kSecondCode},
    {Type::Barcode, u"Barcode", u"Штрихкод", u"Штрихкод", u"Ш", kSecondCode},
    {Type::Price, u"Price", u"Цена", u"Цена", u"Ц", u"Цена в шаблоне может быть только одна"},
    {Type::Summ, u"Summ", u"Сумма", u"Сумма", u"С", u"Сумма в шаблоне может быть только одна"},
    {Type::Quantity, u"Quantity", u"Количество", u"Кол-во", u"М",
     u"Кол-во в шаблоне может быть только одно"},
    {Type::NotUsed, u"NotUsed", u"Не задано", u"Не испол.", u"Н", u""},
    {Type::Param, u"Param", u"Параметр", u"Параметр", u"П", u"Параметр используется несколько раз"},
};

TypeInfo InfoOf(Type type) {
    const auto* found = std::ranges::find(kTypes, type, &TypeInfo::type);
    return found != std::end(kTypes) ? *found : TypeInfo();
}

bool IsCodeOrAmount(Type type) {
    return IsCodeElement(type) || IsAmountElement(type);
}

/// The decimals of the shortest text that stands for the multiplier: 3 for 0.001, 1 for 1.1.
int DecimalsOf(double mult) {
    constexpr int kMaxDecimals = 16;
    int decimals = 0;
    while (decimals < kMaxDecimals && ParseDouble(DoubleToTextA(mult, decimals)) != mult)
        ++decimals;
    return decimals;
}

QString Multiply(QStringView digits, double mult) {
    const double product = ParseDouble(digits) * mult;
    const int decimals = DecimalsOf(mult);
    return decimals > 0 ? DoubleToText(product, decimals) : Int64ToText(TruncateToInt64(product));
}

void Shift(std::span<Element> elements, int distance) {
    for (Element& element : elements) {
        element.start += distance;
        element.end += distance;
    }
}

/// Empty when there is none.
QStringView FirstFault(const std::vector<Element>& elements) {
    if (elements.empty())
        return u"Шаблон не может быть пустым";
    if (std::ranges::any_of(elements, [](const Element& e) { return e.end < e.start; }))
        return u"интервал начала больше конца";

    std::set<Type> seen;
    for (const Element& element : elements) {
        if (element.leaderZeros == LeaderZeros::Fixed && element.zerosNum < 0)
            return u"Неверное число фиксированных нулей";
        if (element.leaderZeros > LeaderZeros::Fixed)
            return u"Параметр 'Лидирующие нули' задан некорректно";
        const Type group = IsCodeElement(element.nodeType) ? Type::WareCode : element.nodeType;
        if (!seen.insert(group).second && !InfoOf(group).repeatedError.isEmpty())
            return InfoOf(group).repeatedError;
    }
    if (std::ranges::none_of(seen, IsCodeOrAmount))
        return u"Шаблон не может состоять только из полей 'Параметр' и 'Не используется'";

    const auto overlap = [](const Element& left, const Element& right) {
        return left.end >= right.start;
    };
    if (std::ranges::adjacent_find(elements, overlap) != elements.end())
        return u"Шаблон содержит пересечения";
    return {};
}

} // namespace

QString BarcodeElementTypeName(BarcodeElementType type) {
    return Translate(InfoOf(type).name);
}

QStringView BarcodeElementKeyWord(BarcodeElementType type) {
    return InfoOf(type).keyWord;
}

QString CBarcodeTemplateElement::GetDescription() const {
    const QString name = Translate(InfoOf(nodeType).shortName);
    if (IsCodeElement(nodeType))
        return Format(u"%s[%d,H=%d]", name, GetLength(), leaderZeros);
    if (IsAmountElement(nodeType))
        return Format(u"%s[%d,М = %.3f, H=%d]", name, GetLength(), mult, zeroAsEmpty);
    return name.isEmpty() ? name : Format(u"%s[%d]", name, GetLength());
}

QString CBarcodeTemplateElement::GetMaskText() const {
    return InfoOf(nodeType).maskLetter.toString().repeated(GetLength());
}

QString CBarcodeTemplateElement::ExtractText(QStringView barcode) const {
    QString text = start >= 0 ? SubstringW(barcode, start, end) : QString();
    const QString significant = TrimLeftW(text, u"0");
    if (zeroAsEmpty != 0 && significant.isEmpty())
        return {};
    if (leaderZeros == LeaderZeros::Drop)
        text = significant;
    else if (leaderZeros == LeaderZeros::Fixed)
        text = significant.rightJustified(zerosNum, u'0');
    return IsAmountElement(nodeType) && !text.isEmpty() ? Multiply(text, mult) : text;
}

BarcodeParseResult BarcodeParseResult::Whole(QStringView barcode) {
    return {.values = {{Type::WareCode, barcode.toString()},
                       {Type::Barcode, barcode.toString()},
                       {Type::Quantity, u"1"_s}}};
}

QString BarcodeParseResult::GetText(BarcodeElementType type) const {
    const auto found = values.find(type);
    return found != values.end() ? found->second : QString();
}

CBarcodeTemplate CBarcodeTemplate::Default() {
    CBarcodeTemplate item;
    item.code = 1;
    item.name = u"Default"_s;
    item.prefixBeg = item.prefixEnd = u"99"_s;
    item.m_elements = {
        {.nodeType = Type::NotUsed, .start = 0, .end = 1},
        {.nodeType = Type::WareCode, .start = 2, .end = 6},
        {.nodeType = Type::Quantity, .start = 7, .end = 11, .mult = 0.001},
        {.nodeType = Type::NotUsed, .start = 12, .end = 12},
    };
    return item;
}

const CBarcodeTemplateElement* CBarcodeTemplate::GetElementByType(BarcodeElementType type) const {
    const auto found =
        std::ranges::find(m_elements.rbegin(), m_elements.rend(), type, &Element::nodeType);
    return found != m_elements.rend() ? &*found : nullptr;
}

void CBarcodeTemplate::AddElement(const CBarcodeTemplateElement& element) {
    m_elements.insert(std::ranges::upper_bound(m_elements, element.start, {}, &Element::start),
                      element);
}

void CBarcodeTemplate::ReplaceElement(int index, const CBarcodeTemplateElement& element) {
    if (!HasElement(index))
        return;
    const int growth = element.GetLength() - m_elements[index].GetLength();
    m_elements[index] = element;
    Shift(std::span(m_elements).subspan(index + 1), growth);
    SortElements();
}

void CBarcodeTemplate::RemoveElement(int index) {
    if (!HasElement(index))
        return;
    Shift(std::span(m_elements).subspan(index + 1), -m_elements[index].GetLength());
    m_elements.erase(m_elements.begin() + index);
    SortElements();
}

void CBarcodeTemplate::SwapElements(int first, int second) {
    if (!HasElement(first) || !HasElement(second) || first == second)
        return;
    const auto range =
        std::span(m_elements).subspan(std::min(first, second), std::abs(first - second) + 1);
    const Element low = range.front();
    const Element high = range.back();
    Shift(range.first(1), high.end - low.end);
    Shift(range.subspan(1, range.size() - 2), high.GetLength() - low.GetLength());
    Shift(range.last(1), low.start - high.start);
    SortElements();
}

int CBarcodeTemplate::GetLength() const {
    int length = 0;
    for (const Element& element : m_elements)
        length += element.GetLength();
    return length;
}

QString CBarcodeTemplate::GetMaskText() const {
    QStringList masks;
    for (const Element& element : m_elements)
        masks += element.GetMaskText();
    return masks.join(u'_');
}

int CBarcodeTemplate::GetPrefixLength() const {
    return static_cast<int>(std::min(prefixBeg.size(), prefixEnd.size()));
}

QString CBarcodeTemplate::GetPrefix(QStringView barcode) const {
    return barcode.left(GetPrefixLength()).toString();
}

bool CBarcodeTemplate::Matches(QStringView barcode, bool ignoreLength) const {
    if (!ignoreLength && barcode.size() != GetLength())
        return false;
    const QString prefix = GetPrefix(barcode);
    const QString begin = GetPrefix(prefixBeg);
    const QString end = GetPrefix(prefixEnd);
    return prefix >= std::min(begin, end) && prefix <= std::max(begin, end);
}

BarcodeParseResult CBarcodeTemplate::Parse(QStringView barcode, bool ignoreLength) const {
    if (!Matches(barcode, ignoreLength))
        return BarcodeParseResult::Whole(barcode);
    BarcodeParseResult result{.prefix = GetPrefix(barcode)};
    for (const Element& element : m_elements) {
        if (IsCodeOrAmount(element.nodeType) || element.nodeType == Type::Param)
            result.values[element.nodeType] = element.ExtractText(barcode);
    }
    return result;
}

std::optional<QString> CBarcodeTemplate::Validate() const {
    const QStringView fault = FirstFault(m_elements);
    return fault.isEmpty() ? std::nullopt : std::optional(Translate(fault));
}

bool CBarcodeTemplate::HasElement(int index) const {
    return index >= 0 && index < std::ssize(m_elements);
}

void CBarcodeTemplate::SortElements() {
    std::ranges::stable_sort(m_elements, {}, &Element::start);
}

const CBarcodeTemplate* CBarcodeTemplateList::FindMatching(QStringView barcode,
                                                           bool ignoreLength) const {
    for (const CBarcodeTemplate& item : items) {
        if (item.Matches(barcode, ignoreLength))
            return &item;
    }
    return nullptr;
}

} // namespace ks
