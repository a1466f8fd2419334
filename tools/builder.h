#pragma once

#include "tools/builder/actions.h"
#include "tools/builder/config_file.h"
#include "tools/builder/form_builder.h"
#include "tools/builder/words.h"

#include <array>
#include <deque>
#include <optional>
#include <string>
#include <vector>

/// Makes "Config" files for tests, benchmarks and the example. It shares no code with the program
/// that reads them, so that a fault in one cannot hide behind the same fault in the other.
/// Texts are UTF-8. A mistake, such as an unknown command, throws std::invalid_argument.
///
///     CConfigBuilder config;
///     config.Dictionary(kGoods, "Товары").Text("Код", 13).Key().Real("Количество", 3);
///
///     CFormBuilder& form = config.Form(1, "Подсчёт");
///     form.Edit(kCode).Bind(kGoods, 0).On("ПриСканировании", {
///         {"Вычислить", Var(1), "+", Var(1), 1},
///         {"ЗаписьДобавить", kGoods},
///     });
///     form.Table(kList, kGoods, {{"Код", 0, 120}, {"Количество", 1}});
///     form.Button(kExit, "Выход").On("ПриНажатии", {{"ПереходГлавноеМеню"}});
///
///     const std::string bytes = config.Bytes();
namespace ks::builder {

/// One dictionary. Its fields are numbered from 0 as they are added.
class CDictionaryBuilder {
public:
    using Self = CDictionaryBuilder&;

    CDictionaryBuilder(int id, std::string name) : m_id(id), m_name(std::move(name)) {}

    Self Text(const std::string& name, int length) { return RawField(name, 15103, length); }
    /// Of 1, 2 or 4 bytes.
    Self Integer(const std::string& name, int bytes = 4) { return RawField(name, 15101, bytes); }
    Self Unsigned(const std::string& name, int bytes = 4) { return RawField(name, 15102, bytes); }
    Self Real(const std::string& name, int decimals) { return RawField(name, 15104, decimals); }
    Self UnsignedReal(const std::string& name, int decimals) {
        return RawField(name, 15106, decimals);
    }
    Self AutoIncrement(const std::string& name) { return RawField(name, 15105, 4); }
    Self DateTime(const std::string& name) { return RawField(name, 15107, 8); }
    Self RawField(const std::string& name, int typeCode, int length, int flags = 0);

    /// These three apply to the field that was added last.
    Self Key();
    Self Sorted();
    Self HostValues(int first, int second);

    /// A sort order over several fields.
    Self SortOrder(const std::vector<int>& fields);

    [[nodiscard]] Words ToWords() const;

private:
    struct FieldRecord {
        std::string name;
        int typeCode;
        int length;
        int flags;
        int hostValue1 = -1;
        int hostValue2 = 0;
    };

    FieldRecord& LastField() { return m_fields.at(m_fields.size() - 1); }

    int m_id;
    std::string m_name;
    std::vector<FieldRecord> m_fields;
    Words m_sortOrders;
};

/// A parameter of a procedure: its name, or ByReference(name).
struct Parameter {
    Parameter(const char* name, bool byReference = false) : name(name), byReference(byReference) {}

    std::string name;
    bool byReference;
};

[[nodiscard]] inline Parameter ByReference(const char* name) {
    return {name, true};
}

/// A whole configuration. The references that it returns stay valid as more is added.
class CConfigBuilder {
public:
    CConfigBuilder& Version(int major, int minor = 0, int release = 0, int build = 0);

    CFormBuilder& Form(int id, const std::string& caption = {});
    /// The first form is the start form until this names another; -1 for none.
    CConfigBuilder& StartWith(int form);

    CDictionaryBuilder& Dictionary(int id, const std::string& name);

    /// Gives a variable its name. A script may also use variables that were never declared.
    Operand Variable(int id, const std::string& name);

    /// Steps in postfix order: Formula("Итог", {{"+", Var(1), 2}, {"*", Earlier(), 3}}).
    Operand Formula(const std::string& name, const std::vector<Step>& steps);

    /// A formula of one step. They nest: Compute("*", Compute("+", Var(1), 2), 3).
    template <typename... Arguments>
    Operand Compute(const Operand& function, const Arguments&... arguments) {
        return Formula(function.text.value_or(""), {Step(function, arguments...)});
    }

    /// Returns its position, counted from 0, for Call. The body reads its parameters with Param.
    int Procedure(const std::string& name, const std::vector<Parameter>& parameters,
                  const Actions& body);

    /// The bytes of a BMP or JPEG file, e.g. from Bitmap.
    CConfigBuilder& Picture(int id, const std::string& bytes);

    [[nodiscard]] ConfigFile Build() const;
    [[nodiscard]] std::string Bytes() const { return Build().Bytes(); }

private:
    /// A section that is a count followed by that many records.
    struct CountedRecords {
        /// Returns the record's position.
        int Add(const Words& record);
        [[nodiscard]] Words ToWords() const;

        int count = 0;
        Words words;
    };

    std::array<int, 4> m_version = ConfigFile().version;
    std::optional<int> m_startForm;
    std::deque<CFormBuilder> m_forms;
    std::deque<CDictionaryBuilder> m_dictionaries;
    CountedRecords m_formulas;
    CountedRecords m_procedures;
    CountedRecords m_variables;
    uint32_t m_pictureCount = 0;
    std::string m_pictures;
};

} // namespace ks::builder
