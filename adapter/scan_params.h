#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// Scanner settings that a device hands to the program to keep. Both sides work on these objects
/// and the module exports no code, so everything here is inline.
namespace ks {

/// One allowed value of a parameter.
struct CScanParamChoice {
    /// What the settings file holds.
    std::u16string text;
    /// What the device uses.
    std::u16string value;
};

class CScanParam {
public:
    CScanParam() = default;
    CScanParam(int order, std::u16string name, std::u16string defaultText,
               std::vector<CScanParamChoice> choices = {})
        : m_order(order), m_name(std::move(name)), m_default(std::move(defaultText)),
          m_choices(std::move(choices)) {}

    /// The position of its key in the settings file.
    [[nodiscard]] int GetOrder() const { return m_order; }
    [[nodiscard]] const std::u16string& GetName() const { return m_name; }
    [[nodiscard]] const std::u16string& GetDefault() const { return m_default; }
    [[nodiscard]] const std::u16string& GetValue() const { return m_value; }

    /// Null when no choice matches; case matters.
    [[nodiscard]] const std::u16string* ValueOfText(std::u16string_view text) const {
        const auto choice = std::ranges::find(m_choices, text, &CScanParamChoice::text);
        return choice == m_choices.end() ? nullptr : &choice->value;
    }
    [[nodiscard]] const std::u16string* TextOfValue(std::u16string_view value) const {
        const auto choice = std::ranges::find(m_choices, value, &CScanParamChoice::value);
        return choice == m_choices.end() ? nullptr : &choice->text;
    }

    /// What matches no choice stands for itself, both ways.
    void SetValueFromText(std::u16string_view text) {
        const std::u16string* value = ValueOfText(text);
        m_value = value ? *value : text;
    }
    [[nodiscard]] const std::u16string& GetValueText() const {
        const std::u16string* text = TextOfValue(m_value);
        return text ? *text : m_value;
    }

private:
    int m_order = 0;
    std::u16string m_name;
    std::u16string m_default;
    std::u16string m_value;
    std::vector<CScanParamChoice> m_choices;
};

/// Iterates in name order, over pairs of name and parameter.
class CScanParamList {
public:
    void Add(const CScanParam& parameter) {
        m_parameters.insert_or_assign(parameter.GetName(), parameter);
    }

    [[nodiscard]] int GetCount() const { return static_cast<int>(m_parameters.size()); }
    /// A parameter without a name when there is none of this one.
    [[nodiscard]] const CScanParam& Find(std::u16string_view name) const {
        const auto found = m_parameters.find(name);
        return found == m_parameters.end() ? m_empty : found->second;
    }

    [[nodiscard]] auto begin() { return m_parameters.begin(); }
    [[nodiscard]] auto end() { return m_parameters.end(); }

private:
    std::map<std::u16string, CScanParam, std::less<>> m_parameters;
    CScanParam m_empty;
};

} // namespace ks
