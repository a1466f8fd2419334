#include "forms/model/component.h"

#include "forms/controls/control.h"
#include "forms/form_host.h"
#include "forms/form_wnd.h"
#include "forms/model/form.h"
#include "forms/paint_pacer.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

constexpr std::pair<ComponentType, QStringView> kTypeNames[] = {
    {ComponentType::Label, u"Текст"},        {ComponentType::Edit, u"ПолеВвода"},
    {ComponentType::Button, u"Кнопка"},      {ComponentType::List, u"Список"},
    {ComponentType::Table, u"Таблица"},      {ComponentType::CheckBox, u"Флажок"},
    {ComponentType::Picture, u"Картинка"},   {ComponentType::Status, u"Статус"},
    {ComponentType::DateTime, u"ДатаВремя"},
};

constexpr EventKind kEvents[] = {
    EventKind::SearchSucceeded, EventKind::SearchFailed,    EventKind::Scan,
    EventKind::ScanFailed,      EventKind::ScanBeforeParse, EventKind::Enter,
    EventKind::Leave,           EventKind::Click,           EventKind::Change,
    EventKind::DoubleClick,     EventKind::RowDraw,         EventKind::ExchangeStateChanged,
    EventKind::ServersChanged,  EventKind::BatteryChanged,
};

/// Names that are no event's own. Translation catalogues rely on the misspelt one.
constexpr std::pair<int, QStringView> kOwnNames[] = {
    {0, u"Текст"},
    {1, u"Индекс"},
    {static_cast<int>(EventKind::ScanFailed), u"ПриСканированииНудачном"},
};

} // namespace

CComponent::CComponent() {
    m_eventHandlers.reserve(std::size(kEvents));
    for (const EventKind kind : kEvents)
        m_eventHandlers.emplace_back(*this, kind);
}

QStringView CComponent::GetTypeName() const {
    for (const auto& [type, name] : kTypeNames) {
        if (type == GetType())
            return name;
    }
    return u"<неизвестный тип компонента>";
}

QRect CComponent::GetRect() const {
    return {m_properties.left, m_properties.top, m_properties.width, m_properties.height};
}

bool CComponent::AcceptsScan() const {
    return m_properties.inputKind == INPUT_SCAN || m_properties.inputKind == INPUT_SCAN_OR_KEYBOARD;
}

CEventHandler* CComponent::FindEventHandlers(EventKind kind) {
    return const_cast<CEventHandler*>(std::as_const(*this).FindEventHandlers(kind));
}

const CEventHandler* CComponent::FindEventHandlers(EventKind kind) const {
    const auto found = std::ranges::find(m_eventHandlers, kind, &CEventHandler::GetEventId);
    return found == m_eventHandlers.end() ? nullptr : &*found;
}

void CComponent::SetEnabled(bool enabled) {
    if (m_control)
        m_control->SetEnabled(enabled);
    else if (std::exchange(m_disabledLook, !enabled) == enabled)
        Repaint();
}

void CComponent::SetVisible(bool visible) {
    if (m_control)
        m_control->SetVisible(visible);
    else if (std::exchange(m_properties.visible, visible) != visible)
        Repaint();
}

void CComponent::SetLabelText(const QString& text) {
    if (std::exchange(m_properties.text, text) != text)
        Repaint();
}

void CComponent::SetPicture(int pictureId) {
    if (std::exchange(m_properties.pictureId, pictureId) == pictureId || !m_hasWindow)
        return;
    CFormHost& host = m_form->GetWindow()->GetHost();
    if (pictureId >= 0 && !host.GetPictures().Get(pictureId))
        host.LoadPicture(pictureId);
    Repaint();
}

void CComponent::SetPictureFile(const QString& path) {
    if (std::exchange(m_properties.pictureFile, path) != path &&
        m_properties.pictureSource == PICTURE_SOURCE_FILE)
        LoadPictureFile(path);
}

void CComponent::SetPictureSource(int source) {
    if (std::exchange(m_properties.pictureSource, source) == source)
        return;
    if (source == PICTURE_SOURCE_FILE)
        LoadPictureFile(m_properties.pictureFile);
    else
        Repaint();
}

void CComponent::LoadPictureFile(const QString& path) {
    if (!m_hasWindow)
        return;
    m_filePicture.Load(m_form->GetWindow()->GetHost().ReadPictureFile(path).value_or(""));
    Repaint();
}

ColorKey CComponent::GetColorKey() const {
    return m_properties.transparent ? MakeColorKey(m_properties.transparentColor) : std::nullopt;
}

std::vector<int> CComponent::GetPictureIds() const {
    std::vector<int> ids;
    for (const Indicator& indicator : m_properties.indicators) {
        if (const auto* lamp = std::get_if<LampIndicator>(&indicator.kind))
            ids.insert(ids.end(), {lamp->greyPicture, lamp->greenPicture, lamp->redPicture});
        if (const auto* counter = std::get_if<CounterIndicator>(&indicator.kind))
            ids.insert(ids.end(),
                       {counter->greenPicture, counter->redPicture, counter->yellowPicture});
    }
    ids.insert(ids.end(), {m_properties.pictureId, m_properties.fallbackPictureId});
    std::erase_if(ids, [](int id) { return id < 0; });
    return ids;
}

void CComponent::Repaint() {
    // Within a frame: a long action list shows its progress this way.
    if (m_hasWindow)
        paints::Request(*m_form->GetWindow(), GetRect());
}

QStringView FindComponentEvent(int id) {
    for (const auto& [number, name] : kOwnNames) {
        if (number == id)
            return name;
    }
    const auto kind = static_cast<EventKind>(id);
    return std::ranges::count(kEvents, kind) > 0 ? FindEventKind(kind)->name : QStringView();
}

} // namespace ks
