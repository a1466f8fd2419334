#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

/// Templates for barcodes that carry data at fixed positions, such as the labels of scales.
namespace ks {

/// A stored element may have any other number too; it then has no name and yields no value.
enum class BarcodeElementType : int32_t {
    None = 0,
    WareCode = 1,
    Mark = 2,
    Barcode = 3,
    Price = 4,
    Summ = 5,
    Quantity = 6,
    NotUsed = 7,
    Param = 8,
};

/// Code, article or barcode: these have a rule for leading zeros, and a template has one at most.
constexpr bool IsCodeElement(BarcodeElementType type) {
    return type >= BarcodeElementType::WareCode && type <= BarcodeElementType::Barcode;
}

/// Price, sum or quantity: these have a multiplier.
constexpr bool IsAmountElement(BarcodeElementType type) {
    return type >= BarcodeElementType::Price && type <= BarcodeElementType::Quantity;
}

/// The translated name of a type.
QString BarcodeElementTypeName(BarcodeElementType type);

/// The word that stands for a type in the settings file.
QStringView BarcodeElementKeyWord(BarcodeElementType type);

enum class LeaderZeros : int32_t {
    Unset = 0, ///< Acts as Keep.
    Keep = 1,
    Drop = 2,
    Fixed = 3, ///< Drop them, then pad to `zerosNum` characters.
};

struct CBarcodeTemplateElement {
    BarcodeElementType nodeType = BarcodeElementType::None;
    int32_t start = 0; ///< From 0.
    int32_t end = 0;   ///< Inclusive.
    LeaderZeros leaderZeros = LeaderZeros::Keep;
    int32_t zerosNum = 0;
    double mult = 0;
    int8_t zeroAsEmpty = 0; ///< Non-zero: a value of only zeros counts as absent.

    int GetLength() const { return end - start + 1; }

    /// The translated line for the template editor's list.
    QString GetDescription() const;

    /// The type's letter, once for each position.
    QString GetMaskText() const;

    /// The element's value. An amount is multiplied and has as many decimals as its multiplier.
    QString ExtractText(QStringView barcode) const;

    bool operator==(const CBarcodeTemplateElement&) const = default;
};

struct BarcodeParseResult {
    QString prefix;
    std::map<BarcodeElementType, QString> values;

    /// For a barcode that fits no template: all of it as code and barcode, with the quantity "1".
    static BarcodeParseResult Whole(QStringView barcode);

    /// Empty when the barcode gave no value of that type.
    QString GetText(BarcodeElementType type) const;
};

class CBarcodeTemplate {
public:
    int32_t code = -1;
    QString name;
    QString prefixBeg; ///< The bounds of the prefix range, in either order.
    QString prefixEnd;

    /// "99", five digits of code, five of quantity in thousandths, and a check digit.
    static CBarcodeTemplate Default();

    /// Sorted by start.
    const std::vector<CBarcodeTemplateElement>& GetElements() const { return m_elements; }

    /// The last element of that type, or null.
    const CBarcodeTemplateElement* GetElementByType(BarcodeElementType type) const;

    void AddElement(const CBarcodeTemplateElement& element);

    /// These three move the other elements so that no gap or overlap arises. An index out of range
    /// does nothing.
    void ReplaceElement(int index, const CBarcodeTemplateElement& element);
    void RemoveElement(int index);
    void SwapElements(int first, int second);

    /// The sum of the elements' lengths.
    int GetLength() const;

    /// The elements' mask texts, joined by "_".
    QString GetMaskText() const;

    int GetPrefixLength() const;
    QString GetPrefix(QStringView barcode) const;

    bool Matches(QStringView barcode, bool ignoreLength) const;

    /// A barcode that does not match is taken whole.
    BarcodeParseResult Parse(QStringView barcode, bool ignoreLength) const;

    /// The translated text of the first fault; empty for a valid template.
    [[nodiscard]] std::optional<QString> Validate() const;

    bool operator==(const CBarcodeTemplate&) const = default;

private:
    bool HasElement(int index) const;
    void SortElements();

    std::vector<CBarcodeTemplateElement> m_elements;
};

struct CBarcodeTemplateList {
    /// In the order in which they are tried.
    std::vector<CBarcodeTemplate> items{CBarcodeTemplate::Default()};

    /// The first template that matches, or null.
    const CBarcodeTemplate* FindMatching(QStringView barcode, bool ignoreLength) const;

    bool operator==(const CBarcodeTemplateList&) const = default;
};

} // namespace ks
