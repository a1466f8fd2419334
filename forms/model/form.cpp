#include "forms/model/form.h"

#include "forms/controls/control.h"
#include "forms/controls/control_factory.h"
#include "forms/form_wnd.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ks {
namespace {

constexpr EventKind kEvents[] = {EventKind::Open, EventKind::Close, EventKind::Initialize,
                                 EventKind::KeyPress, EventKind::Scan};

} // namespace

CForm::CForm() {
    m_eventHandlers.reserve(std::size(kEvents));
    for (const EventKind kind : kEvents)
        m_eventHandlers.emplace_back(*this, kind);
}

CForm::~CForm() {
    DestroyControls();
}

CEventHandler* CForm::FindEventHandlers(EventKind kind) {
    return const_cast<CEventHandler*>(std::as_const(*this).FindEventHandlers(kind));
}

const CEventHandler* CForm::FindEventHandlers(EventKind kind) const {
    const auto found = std::ranges::find(m_eventHandlers, kind, &CEventHandler::GetEventId);
    return found == m_eventHandlers.end() ? nullptr : &*found;
}

CComponent& CForm::AddComponent(std::unique_ptr<CComponent> component) {
    component->m_form = this;
    return *m_components.emplace_back(std::move(component));
}

CComponent* CForm::GetComponent(int index) const {
    return index >= 0 && index < std::ssize(m_components) ? m_components[index].get() : nullptr;
}

CComponent* CForm::FindComponentById(int id) const {
    const auto found = std::ranges::find(m_components, id, &CComponent::GetId);
    return found == m_components.end() ? nullptr : found->get();
}

int CForm::IndexOfComponent(const CComponent* component) const {
    const auto found =
        std::ranges::find(m_components, component, &std::unique_ptr<CComponent>::get);
    return found == m_components.end() ? -1 : static_cast<int>(found - m_components.begin());
}

void CForm::BuildTabOrder() {
    const auto tabIndexOf = [this](int index) {
        return m_components[index]->Properties().tabIndex;
    };
    std::vector<int> order;
    for (int index = 0; index < std::ssize(m_components); ++index) {
        if (tabIndexOf(index) != -1)
            order.push_back(index);
    }
    std::ranges::stable_sort(order, {}, tabIndexOf);
    m_tabOrder = CTabOrder(std::move(order));
}

void CForm::CreateWnd(CFormHost& host, ShowMode mode) {
    if (m_window)
        return;
    m_showMode = mode == ShowMode::Modal ? ShowMode::Modal : ShowMode::Modeless;
    m_window = new CFormWnd(*this, host);
    if (m_showMode == ShowMode::Modeless)
        CreateControls();
}

void CForm::Show(CFormHost& host, ShowMode mode) {
    mode = Resolve(mode);
    if (!CanShow(mode))
        return;
    CreateWnd(host, mode);
    SetShowMode(mode);
    CreateControls();
    if (mode == ShowMode::Modal)
        m_window->DoModal();
    else
        ShowWindow();
}

void CForm::SetShowMode(ShowMode mode) {
    mode = Resolve(mode);
    if (CanShow(mode)) {
        m_showMode = mode;
        m_shown = true;
    }
}

void CForm::Hide() {
    if (!m_window)
        return;
    m_shown = false;
    if (m_window->m_modalLoop)
        m_window->EndModal();
    else
        HideWindow();
}

void CForm::Close() {
    Hide();
    if (m_window && !m_window->m_modalLoop)
        DestroyControls();
}

void CForm::ShowWindow() {
    if (m_window) {
        m_window->show();
        m_window->raise();
    }
}

void CForm::HideWindow() {
    if (m_window)
        m_window->HideAndDropFocus();
}

ShowMode CForm::Resolve(ShowMode mode) const {
    return mode == ShowMode::Last ? m_showMode : mode;
}

bool CForm::CanShow(ShowMode mode) const {
    return !m_shown || (mode == ShowMode::Modeless && m_showMode == ShowMode::Modeless);
}

void CForm::CreateControls() {
    m_window->setWindowTitle(GetCaption());
    // Backwards, so that of overlapping controls the first one is on top.
    for (auto index = std::ssize(m_components) - 1; index >= 0; --index) {
        CComponent& component = *m_components[index];
        if (std::exchange(component.m_hasWindow, true))
            continue;
        component.m_control = CreateControl(component, *m_window);
        const ComponentProperties& properties = component.Properties();
        if (properties.type == ComponentType::Picture &&
            properties.pictureSource == PICTURE_SOURCE_FILE)
            component.LoadPictureFile(properties.pictureFile);
    }
}

void CForm::DestroyControls() {
    if (!m_window)
        return;
    for (const auto& component : m_components) {
        component->m_hasWindow = false;
        if (CControl* control = std::exchange(component->m_control, nullptr))
            control->Detach();
    }
    m_shown = false;
    std::exchange(m_window, nullptr)->Dispose();
}

QStringView FindFormEvent(int id) {
    const auto kind = static_cast<EventKind>(id);
    return std::ranges::count(kEvents, kind) > 0 ? FindEventKind(kind)->name : QStringView();
}

} // namespace ks
