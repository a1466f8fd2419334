#include "script/config/configuration.h"

#include "base/paths.h"
#include "forms/pictures/picture.h"
#include "platform/files.h"
#include "script/config/config_contents.h"
#include "script/config/config_prompts.h"

#include <algorithm>
#include <utility>

namespace ks {
namespace {

template <typename Item>
const Item* ItemAt(const std::vector<Item>& items, int position) {
    const bool inside = position >= 0 && position < std::ssize(items);
    return inside ? &items[static_cast<size_t>(position)] : nullptr;
}

template <typename Predicate>
CForm* FindForm(const ConfigContents& contents, Predicate matches) {
    const auto found = std::ranges::find_if(contents.forms, matches);
    return found != contents.forms.end() ? found->get() : nullptr;
}

} // namespace

QString GetConfigFilePath() {
    return GetProgramFilePath(u"Config");
}

CConfiguration::CConfiguration()
    : m_pictures(std::make_unique<CPictureCollection>()),
      m_contents(std::make_unique<ConfigContents>()) {}

CConfiguration::~CConfiguration() {
    Clear();
}

bool CConfiguration::Load(const QString& path, const CommonSettings& settings,
                          CConfigPrompts& prompts) {
    platform::CFile file;
    if (file.Open(path, platform::OpenMode::Read) != ERROR_SUCCESS) {
        prompts.ShowConfigError(Translate(u"Не найден файл конфигурации."));
        return false;
    }

    Clear();
    auto contents = std::make_unique<ConfigContents>();
    if (const ConfigFailure failure = ReadConfigContents(file, settings, *contents)) {
        if (failure->inCommand)
            prompts.ShowErrorBox(failure->text);
        else
            prompts.ShowConfigError(failure->text);
        return false;
    }

    if (contents->variables)
        m_variables = std::move(*contents->variables);
    m_contents = std::move(contents);
    m_path = path;
    return true;
}

void CConfiguration::Clear() {
    // A form's windows may call back while they are destroyed, and must find nothing of it here.
    m_currentForm = nullptr;
    m_focusedComponent = nullptr;
    m_releaseQueue.Retire(std::exchange(m_contents, std::make_unique<ConfigContents>()));
}

ConfigVersion CConfiguration::GetVersion() const {
    return m_contents->version;
}

std::span<const std::unique_ptr<CForm>> CConfiguration::GetForms() const {
    return m_contents->forms;
}

CForm* CConfiguration::FindStartForm() const {
    return FindForm(*m_contents, [](const auto& form) { return form->Properties().isStartForm; });
}

CForm* CConfiguration::FindFormById(int id) const {
    return FindForm(*m_contents, [id](const auto& form) { return form->GetId() == id; });
}

CEventHandler* CConfiguration::FindActionList(OperandKind kind, int objectId, int eventId) const {
    if (!m_currentForm)
        return nullptr;
    const auto event = static_cast<EventKind>(eventId);
    if (kind == OperandKind::Form)
        return m_currentForm->FindEventHandlers(event);
    if (kind != OperandKind::Component && kind != OperandKind::Macro)
        return nullptr;
    CComponent* component = m_currentForm->FindComponentById(objectId);
    return component ? component->FindEventHandlers(event) : nullptr;
}

const CUserProcedure* CConfiguration::GetProcedure(int position) const {
    return ItemAt(m_contents->procedures, position);
}

const CFormulaList* CConfiguration::GetFormulaList(int position) const {
    return ItemAt(m_contents->formulas, position);
}

const CDictStructure& CConfiguration::GetDictStructures() const {
    return m_contents->dictionaries;
}

void CConfiguration::LoadPicture(int id) {
    platform::CFile file;
    if (file.Open(m_path, platform::OpenMode::Read) == ERROR_SUCCESS)
        LoadPictureAt(id, file);
}

void CConfiguration::LoadFormPictures(CForm* form) {
    platform::CFile file;
    if (!form || file.Open(m_path, platform::OpenMode::Read) != ERROR_SUCCESS)
        return;

    m_pictures->RemoveAll();
    for (const auto& component : form->GetComponents()) {
        for (const int id : component->GetPictureIds()) {
            if (!m_pictures->Get(id))
                LoadPictureAt(id, file);
        }
    }
}

void CConfiguration::LoadPictureAt(int id, platform::CFile& file) {
    if (id < 0)
        return;
    CPicture& picture = m_pictures->Add(id);
    const auto place = m_contents->pictures.find(id);
    if (place != m_contents->pictures.end())
        picture.Load(ReadFileRange(file, place->second).value_or(""));
}

} // namespace ks
