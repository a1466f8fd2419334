#pragma once

#include "script/config/config_version.h"
#include "script/model/operand.h"
#include "script/model/release_queue.h"
#include "script/model/variable_table.h"

#include <QString>

#include <memory>
#include <span>

namespace ks {

namespace platform {
class CFile;
}
class CComponent;
class CConfigPrompts;
class CEventHandler;
class CForm;
class CPictureCollection;
class CUserProcedure;
struct CDictStructure;
struct CFormulaList;
struct CommonSettings;
struct ConfigContents;

/// "Config" in the program folder.
[[nodiscard]] QString GetConfigFilePath();

/// The loaded configuration. One object serves for the program's life and is loaded again at every
/// start. docs/config-format.md describes the file.
class CConfiguration {
public:
    CConfiguration();
    CConfiguration(const CConfiguration&) = delete;
    CConfiguration& operator=(const CConfiguration&) = delete;
    ~CConfiguration();

    /// Replaces the contents with the file's; `settings` hold the secrets of protected files.
    /// A failure is shown through `prompts`, once. It leaves the configuration cleared, or as it
    /// was when the file cannot be opened. Needs no GUI.
    [[nodiscard]] bool Load(const QString& path, const CommonSettings& settings,
                            CConfigPrompts& prompts);

    /// Leaves no forms, procedures, formulas, dictionaries, version, current form or focused
    /// component. What it drops stays alive while the release queue is held. The variables stay
    /// until a file that declares some is loaded.
    void Clear();

    /// Whoever runs action lists holds this, since a command can clear the configuration.
    [[nodiscard]] CReleaseQueue& GetReleaseQueue() { return m_releaseQueue; }

    /// All zero while nothing is loaded.
    [[nodiscard]] ConfigVersion GetVersion() const;

    /// In file order.
    [[nodiscard]] std::span<const std::unique_ptr<CForm>> GetForms() const;
    /// The first that is marked so, or that has the id; null when there is none.
    [[nodiscard]] CForm* FindStartForm() const;
    [[nodiscard]] CForm* FindFormById(int id) const;

    /// The list that a macro reference names, looked for on the current form only: with Component
    /// or Macro an event of that component, with Form an event of the form, whatever the id.
    /// Null for anything else.
    [[nodiscard]] CEventHandler* FindActionList(OperandKind kind, int objectId, int eventId) const;

    /// By position in the file; null outside.
    [[nodiscard]] const CUserProcedure* GetProcedure(int position) const;
    [[nodiscard]] const CFormulaList* GetFormulaList(int position) const;

    /// The reference is good until the next Clear or Load.
    [[nodiscard]] const CDictStructure& GetDictStructures() const;

    [[nodiscard]] CVariableTable& GetVariables() { return m_variables; }
    [[nodiscard]] const CVariableTable& GetVariables() const { return m_variables; }

    /// The pictures read so far. They stay in the file until a form needs them.
    [[nodiscard]] CPictureCollection& GetPictures() { return *m_pictures; }
    /// Reads one into the collection. An id that the file lacks gives an empty picture, a negative
    /// one nothing.
    void LoadPicture(int id);
    /// Empties the collection and reads the pictures that the form's components show.
    void LoadFormPictures(CForm* form);

    // Where the user is. The runtime view keeps these up to date.

    /// Null while a built-in screen is shown.
    [[nodiscard]] CForm* GetCurrentForm() const { return m_currentForm; }
    void SetCurrentForm(CForm* form) { m_currentForm = form; }
    [[nodiscard]] CComponent* GetFocusedComponent() const { return m_focusedComponent; }
    void SetFocusedComponent(CComponent* component) { m_focusedComponent = component; }
    /// Of the built-in screen; Clear leaves it.
    [[nodiscard]] int GetScreenId() const { return m_screenId; }
    void SetScreenId(int id) { m_screenId = id; }

private:
    void LoadPictureAt(int id, platform::CFile& file);

    /// Of the file that was loaded last.
    QString m_path;
    std::unique_ptr<CPictureCollection> m_pictures;
    CReleaseQueue m_releaseQueue;
    std::unique_ptr<ConfigContents> m_contents;
    CVariableTable m_variables;
    CForm* m_currentForm = nullptr;
    CComponent* m_focusedComponent = nullptr;
    int m_screenId = 0;
};

} // namespace ks
