#include "script/config/config_stream.h"
#include "script/config/script_reader.h"
#include "script/formula/builtins.h"
#include "script/formula/evaluator.h"
#include "script/model/script_state.h"
#include "tests/fuzz/targets/target.h"
#include "tools/builder.h"

namespace ks::test::fuzz {
namespace {

class CFormulas final : public CFormulaHost {
public:
    CFormulas(std::vector<CFormulaList> formulas, int decimalPlaces)
        : m_formulas(std::move(formulas)) {
        m_state.SetDecimalPlaces(decimalPlaces);
    }

    void EvaluateAll() {
        for (const CFormulaList& formula : m_formulas)
            Evaluate(formula);
    }

    QString ReadFormulaArgument(const COperand& operand) override {
        const auto position = static_cast<size_t>(operand.GetId());
        if (operand.GetKind() != OperandKind::Formula || position >= m_formulas.size())
            return operand.GetName();
        return --m_callsLeft < 0 ? QString() : Evaluate(m_formulas[position]);
    }
    int GetDecimalPlaces() const override { return m_state.GetDecimalPlaces(); }

private:
    QString Evaluate(const CFormulaList& formula) {
        QString text;
        const Result result = m_evaluator.Evaluate(formula, *this, text);
        Require(result == RESULT_OK || text.isEmpty(), "a failed formula has no value");
        return text;
    }

    const std::vector<CFormulaList> m_formulas;
    CFormulaEvaluator m_evaluator;
    CScriptState m_state;
    /// Formulas that name each other may take as long as their author likes, as a loop may.
    int m_callsLeft = 2 * CFormulaEvaluator::kMaxDepth;
};

/// The decimal places, then the string section and the formula section.
void Run(std::string_view input) {
    const uint8_t decimalPlaces = TakeOptions(input);
    std::vector<std::string_view> pieces = SplitPieces(input);
    pieces.resize(2);
    CStringTable strings(pieces[0]);
    CConfigStream stream(pieces[1], strings);
    CFormulas(ReadFormulaSection(stream), decimalPlaces).EvaluateAll();
}

Inputs Seeds() {
    using namespace builder;
    Inputs seeds;
    const auto add = [&seeds](const std::vector<Step>& steps) {
        CConfigBuilder config;
        config.Formula("", steps);
        const ConfigFile file = config.Build();
        seeds.push_back('\3' + JoinPieces({file.strings, file.formulas}));
    };

    constexpr int kFirstFunction = 200000;
    for (const int first : {-1, kFirstFunction}) {
        for (int id = first; id < first + 100; ++id) {
            const FormulaBuiltin* builtin = FindFormulaBuiltin(id);
            if (!builtin)
                continue;
            std::vector<Operand> arguments{"-12345.675e1", "2", "9223372036854775807"};
            arguments.resize(builtin->minArguments);
            Step step(id);
            step.words = Step::Encode(id, arguments);
            add({step});
        }
    }
    add({{"format", "%-8.3s|%+05d|%#10.2f|%I64d|%%|%x d", "Текст", 7, 2.5, -1}});
    add({{"replace", "абаб", "а", "ааа"}, {"upper", Earlier()}, {"mid", Earlier(), 1, 3}});
    add({{"max", 1, Var(1), 3}, {"concat", Earlier(), FormulaAt(0)}});
    return seeds;
}

} // namespace

const Target kFormula{"formula", Run, Seeds};

} // namespace ks::test::fuzz
