#include "script/handlers/system_values.h"

#include "base/numbers.h"
#include "base/system_library.h"
#include "comm/exchange/exchange_session.h"
#include "forms/model/component.h"
#include "shell/runtime_view.h"

#include <algorithm>
#include <span>

namespace ks {
namespace {

using View = CRuntimeView&;
using Operand = const COperand&;
using Text = const QString&;

/// Keys and states are constants that the design tool has already turned into numbers.
QString StoredNumber(View, Operand operand) {
    return Int64ToText(operand.GetIndex());
}

template <auto word>
QString VersionWord(View view, Operand) {
    return Int64ToText(view.GetConfiguration().GetVersion().*word);
}

template <auto getter>
QString GetStateNumber(View view, Operand) {
    return Int64ToText((view.GetScriptState().*getter)());
}

template <auto setter>
void SetStateNumber(View view, Text text) {
    (view.GetScriptState().*setter)(ParseLowInt32(text));
}

QString FocusedComponentId(View view, Operand) {
    const CComponent* focused = view.GetConfiguration().GetFocusedComponent();
    return Int64ToText(focused ? focused->GetId() : -1);
}

void SetTcpHost(View view, Text text) {
    view.GetSettings().communication.tcpHost = text;
    view.GetExchangeSession().ReopenChannel();
}

void SetTcpPort(View view, Text text) {
    view.GetSettings().communication.tcpPort = ParseLowInt32(text);
    view.GetExchangeSession().ReopenChannel();
}

constexpr SystemValue kConstants[] = {
    {0, u"АппаратнаяКлавиша", StoredNumber},
    {1, u"РежимКлавиатуры", StoredNumber},
    {2, u"DeviceID", [](View view, Operand) { return view.GetSystemLibrary().GetDeviceIdText(); }},
    {4, u"СостояниеОбмена", StoredNumber},
    {5, u"ПутьБД", [](View view, Operand) { return view.GetSettings().database.path; }},
    {6, u"ОсновнаяВерсия", VersionWord<&ConfigVersion::major>},
    {7, u"ПромежуточнаяВерсия", VersionWord<&ConfigVersion::minor>},
    {8, u"ВерсияРелиза", VersionWord<&ConfigVersion::release>},
    {9, u"ВерсияСборки", VersionWord<&ConfigVersion::build>},
};

// The error is read from the saved state: the running command has already cleared the current one.
constexpr SystemValue kVariables[] = {
    {0, u"КодОшибки",
     [](View view, Operand) { return Int64ToText(view.GetSavedScriptState().GetError().code); },
     [](View view, Text text) { view.GetScriptState().GetError().code = ParseInt64(text); }},
    {1, u"ТекстОшибки",
     [](View view, Operand) { return FormatStateError(view.GetSavedScriptState()); }},
    {2, u"НажатаяКлавиша", GetStateNumber<&CScriptState::GetPressedKey>,
     SetStateNumber<&CScriptState::SetPressedKey>},
    {3, u"РежимКлавиатуры", GetStateNumber<&CScriptState::GetKeyboardMode>,
     SetStateNumber<&CScriptState::SetKeyboardMode>},
    {4, u"АктивныйКомпонент", FocusedComponentId},
    {5, u"СосканированноеЗначение",
     [](View view, Operand) { return view.GetScriptState().GetScannedValue(); },
     [](View view, Text text) { view.GetScriptState().SetScannedValue(text); }},
    {6, u"ДесятичныхЗнаковДробнойЧасти", GetStateNumber<&CScriptState::GetDecimalPlaces>,
     SetStateNumber<&CScriptState::SetDecimalPlaces>},
    {7, u"СостояниеОбмена",
     [](View view, Operand) { return Int64ToText(view.GetExchangeState()); }},
    {8,
     {},
     [](View view, Operand) { return view.GetSettings().communication.tcpHost; },
     SetTcpHost},
    {9,
     {},
     [](View view, Operand) { return Int64ToText(view.GetSettings().communication.tcpPort); },
     SetTcpPort},
};

const SystemValue* Find(std::span<const SystemValue> table, int id) {
    const auto row = std::ranges::find(table, id, &SystemValue::id);
    return row != table.end() ? &*row : nullptr;
}

} // namespace

const SystemValue* FindSystemValue(const COperand& operand) {
    return operand.GetKind() == OperandKind::SystemConstant ? Find(kConstants, operand.GetId())
                                                            : Find(kVariables, operand.GetId());
}

} // namespace ks
