#include "base/settings/scanner_storage.h"

#include "adapter/scan_params.h"
#include "base/system_library.h"

#include <algorithm>
#include <map>
#include <span>

namespace ks {
namespace {

/// Where the adapter keeps its settings; at most one of the two is set.
struct ScannerStore {
    CScanParamList* parameters = nullptr;
    std::span<char16_t> text; ///< Without the room for its terminator.
    QStringView textKey;
};

ScannerStore FindStore(const CSystemLibrary& adapter) {
    using Info = ScanSettingsInfo;
    Info info;
    if (adapter.ScanGetSettingsInfo(info) == ADAPTER_NOT_HANDLED)
        return {};
    if (info.storeKind == Info::kStoreParameterList)
        return {.parameters = info.parameters};
    if (info.storeKind == Info::kStoreFilePath && info.settingsPath)
        return {.text = {info.settingsPath, Info::kMaxPathLength}, .textKey = u"SysIniFile"};
    if (info.storeKind == Info::kStoreText && info.settingsText)
        return {.text = {info.settingsText, Info::kMaxTextLength}, .textKey = u"Settings"};
    return {};
}

void SaveParameters(CScanParamList& parameters, CIniFile& ini) {
    std::map<int, const CScanParam*> byOrder;
    for (const auto& [name, parameter] : parameters) {
        if (parameter.GetOrder() >= 0 && parameter.GetOrder() < parameters.GetCount())
            byOrder[parameter.GetOrder()] = &parameter;
    }
    for (const auto& [order, parameter] : byOrder) {
        if (!parameter->GetName().empty()) {
            ini.SetString(kScannerSection, parameter->GetName(),
                          QString::fromStdU16String(parameter->GetValueText()));
        }
    }
}

} // namespace

void LoadAdapterScannerSettings(const CIniFile& ini, const CSystemLibrary& adapter) {
    const ScannerStore store = FindStore(adapter);
    if (store.parameters) {
        for (auto& [name, parameter] : *store.parameters) {
            const auto text = ini.Find(kScannerSection, name);
            parameter.SetValueFromText(text ? text->toStdU16String() : parameter.GetDefault());
        }
    } else if (!store.text.empty()) {
        const std::u16string text = ini.GetString(kScannerSection, store.textKey).toStdU16String();
        char16_t* buffer = store.text.data();
        buffer[text.copy(buffer, store.text.size())] = u'\0';
    }
}

void SaveAdapterScannerSettings(const CSystemLibrary& adapter, CIniFile& ini) {
    const ScannerStore store = FindStore(adapter);
    if (store.parameters) {
        SaveParameters(*store.parameters, ini);
    } else if (!store.text.empty()) {
        const qsizetype length = std::ranges::find(store.text, u'\0') - store.text.begin();
        ini.SetString(kScannerSection, store.textKey,
                      QString::fromUtf16(store.text.data(), length));
    }
}

} // namespace ks
