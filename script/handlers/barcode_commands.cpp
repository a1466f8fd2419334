// The commands that cut a code, a quantity and more out of a barcode.

#include "shell/runtime_view.h"

#include "base/code_pages.h"
#include "data/db/locked_database.h"
#include "forms/model/component.h"
#include "platform/literals.h"
#include "script/handlers/command_call.h"

#include <algorithm>
#include <optional>

namespace ks {
namespace {

// The arguments of ШтрихкодРазобрать and ШтрхкодНайти.
enum {
    kSource,
    kCodeResult,
    kQuantityResult,
    kPrefix,
    kCodeStart,
    kCodeEnd,
    kQuantityStart,
    kQuantityEnd,
    kDivisor,
};

/// As a prefix: the layout is that of the first template that matches.
constexpr QStringView kUseTemplate = u"%pref%";
/// As a position: the template's.
constexpr int kFromTemplate = -1;

struct WeightElements {
    CBarcodeTemplateElement code{.nodeType = BarcodeElementType::WareCode};
    CBarcodeTemplateElement quantity{.nodeType = BarcodeElementType::Quantity};
};

struct WeightBarcode {
    QString code;
    QString quantity;
};

void TakeMissingPositions(CBarcodeTemplateElement& element, const CBarcodeTemplateElement& from) {
    if (element.start == kFromTemplate)
        element.start = from.start;
    if (element.end == kFromTemplate)
        element.end = from.end;
}

bool FillWeightElements(const CCommandCall& call, const CBarcodeTemplate* layout,
                        WeightElements& elements) {
    auto& [code, quantity] = elements;
    int divisor = 0;
    if (!call.Read(kCodeStart, code.start) || !call.Read(kCodeEnd, code.end) ||
        !call.Read(kQuantityStart, quantity.start) || !call.Read(kQuantityEnd, quantity.end) ||
        !call.Read(kDivisor, divisor))
        return false;
    quantity.mult = divisor != 0 ? 1.0 / divisor : 0;
    if (!layout)
        return true;

    if (const auto* from = layout->GetElementByType(BarcodeElementType::WareCode)) {
        TakeMissingPositions(code, *from);
        code.leaderZeros = from->leaderZeros;
        code.zerosNum = from->zerosNum;
        code.zeroAsEmpty = from->zeroAsEmpty;
    }
    if (const auto* from = layout->GetElementByType(BarcodeElementType::Quantity)) {
        TakeMissingPositions(quantity, *from);
        if (quantity.mult < 0)
            quantity.mult = from->mult;
    }
    return true;
}

bool CheckBarcodePrefix(const CCommandCall& call, const CBarcodeTemplate* layout,
                        const QString& barcode, const QString& prefix) {
    call.LogLine(layout ? u"Использован шаблон" : u"Шаблон не использован");
    if (layout)
        return true;
    const bool found = prefix != kUseTemplate && barcode.startsWith(prefix);
    call.LogLine(found ? u"Префикс найден" : u"Префикс не найден");
    if (!found)
        call.Report(RESULT_PREFIX_NOT_FOUND);
    return found;
}

/// A barcode without the prefix is one piece of the goods that it names.
std::optional<WeightBarcode> ParseWeightBarcode(const CCommandCall& call,
                                                const CBarcodeTemplateList& templates,
                                                const QString& barcode) {
    QString prefix;
    if (!call.Read(kPrefix, prefix))
        return std::nullopt;
    const CBarcodeTemplate* layout =
        prefix == kUseTemplate ? templates.FindMatching(barcode, /*ignoreLength=*/true) : nullptr;
    WeightElements elements;
    if (!FillWeightElements(call, layout, elements))
        return std::nullopt;
    if (!CheckBarcodePrefix(call, layout, barcode, prefix))
        return WeightBarcode{barcode, u"1"_s};
    return WeightBarcode{elements.code.ExtractText(barcode),
                         elements.quantity.ExtractText(barcode)};
}

bool WriteResults(const CCommandCall& call, const WeightBarcode& parsed) {
    return call.WriteOptional(kCodeResult, parsed.code) &&
           call.WriteOptional(kQuantityResult, parsed.quantity);
}

struct TemplateOutput {
    size_t argument;
    BarcodeElementType element;
};

/// The outputs of ШтрихкодРазобратьПоШаблону in the order of writing. The prefix follows them.
constexpr TemplateOutput kTemplateOutputs[] = {
    {1, BarcodeElementType::WareCode}, {2, BarcodeElementType::Mark},
    {3, BarcodeElementType::Barcode},  {4, BarcodeElementType::Price},
    {5, BarcodeElementType::Summ},     {7, BarcodeElementType::Param},
    {6, BarcodeElementType::Quantity},
};
constexpr size_t kPrefixOutput = 8;

} // namespace

bool CRuntimeView::CmdBarcodeParse(CCommandCall& call) {
    QString barcode;
    if (!call.Read(kSource, barcode))
        return false;
    const auto parsed = ParseWeightBarcode(call, m_settings.barcodeTemplates, barcode);
    return parsed && WriteResults(call, *parsed);
}

bool CRuntimeView::CmdBarcodeFind(CCommandCall& call) {
    const COperand source(OperandKind::Component, call.Int(kSource));
    const CComponent* component = FindComponent(source.GetId());
    if (!component)
        return call.Fail(RESULT_COMPONENT_NOT_FOUND, source);
    const auto parsed =
        ParseWeightBarcode(call, m_settings.barcodeTemplates, GetComponentText(source.GetId()));
    if (!parsed)
        return false;

    const int dictionary = component->Properties().dictionary;
    const KeyValue key{component->Properties().dictionaryField, WideToAnsi(parsed->code)};
    const CDictTableDesc* table = m_configuration.GetDictStructures().FindTableById(dictionary);
    if (!table || !table->GetField(key.field))
        return call.Fail(RESULT_COMPONENT_NOT_BOUND, source);
    CLockedDatabase* database = call.Database();
    if (!database)
        return false;

    call.LogValue(u"Код", parsed->code);
    call.LogValue(u"Количество", parsed->quantity);
    const Result result = database->FindByKey(dictionary, {&key, 1}, /*respectFilter=*/true);
    ReloadDictionaryLists(dictionary);
    if (result == RESULT_OK) {
        FillComponentsFromRecord(dictionary);
        call.LogLine(u"Код найден");
        FireEvent(component->FindEventHandlers(EventKind::SearchSucceeded));
    } else if (result == RESULT_NO_MORE_RECORDS) {
        call.LogLine(u"Код не найден");
        call.Report(RESULT_BARCODE_NOT_FOUND);
        FireEvent(component->FindEventHandlers(EventKind::SearchFailed));
    } else {
        return call.Fail(result, {OperandKind::Dictionary, dictionary});
    }
    return WriteResults(call, *parsed);
}

bool CRuntimeView::CmdBarcodeParseByTemplate(CCommandCall& call) {
    QString barcode;
    if (!call.Read(kSource, barcode))
        return false;
    const CBarcodeTemplate* layout =
        m_settings.barcodeTemplates.FindMatching(barcode, /*ignoreLength=*/false);
    call.LogLine(layout ? u"Найден подходящий шаблон" : u"Шаблон не найден");

    const BarcodeParseResult parsed = layout ? layout->Parse(barcode, /*ignoreLength=*/false)
                                             : BarcodeParseResult::Whole(barcode);
    const auto write = [&](const TemplateOutput& output) {
        return call.WriteOptional(output.argument, parsed.GetText(output.element));
    };
    return std::ranges::all_of(kTemplateOutputs, write) &&
           call.WriteOptional(kPrefixOutput, parsed.prefix);
}

} // namespace ks
