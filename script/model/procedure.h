#pragma once

#include "script/model/event.h"

#include <QString>

#include <utility>
#include <vector>

namespace ks {

/// A named action list with text parameters. Its commands read them as event parameters.
class CUserProcedure {
public:
    explicit CUserProcedure(QString name) : m_name(std::move(name)) {}

    [[nodiscard]] const QString& GetName() const { return m_name; }

    [[nodiscard]] CEventHandler& GetBody() { return m_body; }
    [[nodiscard]] const CEventHandler& GetBody() const { return m_body; }

    /// The final value of a parameter passed by reference goes back into the caller's operand.
    void AddParameter(QString name, bool byReference) {
        m_body.AddParameter({ValueType::Text, std::move(name)});
        m_byReference.push_back(byReference);
    }
    [[nodiscard]] size_t GetParameterCount() const { return m_byReference.size(); }
    [[nodiscard]] const QString& GetParameterName(size_t position) const {
        return m_body.GetParameters()[position].name;
    }
    [[nodiscard]] bool IsByReference(size_t position) const { return m_byReference[position]; }

private:
    QString m_name;
    CEventHandler m_body;
    std::vector<bool> m_byReference;
};

} // namespace ks
