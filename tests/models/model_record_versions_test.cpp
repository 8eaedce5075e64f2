// Records of older model-file versions, written out by hand line by line as
// each version laid them out, read back into the current record.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "models/model_record_io.h"
#include "tests/support/file_text.h"

namespace brunvel {
namespace {

// A + B = C with one velocity parameter, as version v wrote it.
std::string Fixture(int v) {
  std::string text;
  if (v >= 13) {
    text += "*MODEL004     Edited     -1     -1     -1------\n";
  } else if (v >= 4) {
    text += "*MODEL whatever\n";
  }
  text += "\"A + B = C\" \"binding\" \"\"          // name and alternate names of the model\n";
  if (v >= 13) text += "\"some comment\"      // comments\n";
  text += "2021-6-30  12:34:56     // date/time last stored\n";
  if (v >= 4) {
    text += std::string("  1   3   1   0   2   ") + (v >= 16 ? "0" : "5") + "   // counts\n";
    text += "  1  2       // species numbers of components\n";
  } else {
    text += "  1   3   1 5\n";
  }
  text += "\"A\"  // default name for species 1\n\"B\"\n\"C\"\n";
  text += v >= 5 ? "\"bind\"    1    5    // reaction\n" : "\"bind\"\n";
  text += "  -1  -1   1      // stoichiometry for reaction 1\n";
  if (v >= 15) {
    text += "// Load concentration for each component\n";
    text += "1   1.0000000000000000e-20   2.0000000000000000e+02 input g/L\n";
    text += "0   1.0000000000000000e-20   5.0000000000000000e+01 ratio mol/L\n";
  }
  text += "// Kinetic parameters\n";
  text += "1                     0.001   1.0000000000000000e+20 0\n";
  text += "0                         0   1.0000000000000000e+20 0\n";
  text += "0                         0   1.0000000000000000e+20 1\n";
  text += "// Parameter names and info for sedimentation velocity run\n";
  text += "\"molar mass\" \"MW\" \"M\"   // name, brief name, eqn symbol for parameter 1\n";
  text += "4   1.0000000000000000e+00   // type of, scale for parameter 1\n";
  text += "// Molecular parameters: species, param, fit, calc type, rq, default, range\n";
  text += "0 0 1 0 1   1.0e+04  0  1.0e+20\n1 0 1 0 1   2.0e+04  0  1.0e+20\n2 0 0 1 1   3.0e+04  0  1.0e+20\n";
  if (v >= 9) {
    text += "// Independent parameters for sedimentation velocity run\nK(1) kf(1) M(1) M(2) \n";
    text += "// Dependent parameters for sedimentation velocity run (2,21)\n";
    text += "  M(3)=M(1)+M(2)\nkr(1)=kr(1)\n";
    if (v >= 10) text += "                                        // non-zero values are errors in the above model\n";
  }
  if (v >= 6) text += "1 0       // allow fitting of meniscus and base for equilibrium runs\n";
  if (v >= 5) {
    text += "// Equilibrium information\n";
    text += "Cons 1 1 0 1\nCons 2 0 1 1\n";
    text += "Rxn  1 Species  3 1 |   1 1 -1\n";
    text +=
        "dc  1/  1 1 0 |   0 0 0\ndc  1/  2 0 0 |   0 0 0\ndc  2/  1 0 0 |   0 0 0\n"
        "dc  2/  2 1 0 |   0 0 0\ndc  3/  1 1 1 |   0 1 0\ndc  3/  2 1 1 |   1 0 0\n";
  }
  return text + "\n";
}

TEST(ModelRecordVersions, OlderVersionsReadAsTheyWereWritten) {
  for (int version : {3, 4, 7, 8, 9, 10, 12, 13, 14, 15, 16}) {
    SCOPED_TRACE(version);
    FILE* stream = testing::StreamWith(Fixture(version));
    ModelRecord record;
    std::vector<std::string> messages;
    ASSERT_EQ(ModelRecordRead(record, 0, version, 9, stream, {&messages}), kModelReadDone) << Fixture(version);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(record.name, "A + B = C");
    EXPECT_EQ(record.alternateNames[0], "binding");
    EXPECT_EQ(record.storedDate, (std::array<int32_t, 6>{6, 30, 2021, 12, 34, 56}));
    EXPECT_EQ(record.reactionCount, 1);
    EXPECT_EQ(record.speciesCount, 3);
    EXPECT_EQ(record.componentCount, 2);
    EXPECT_EQ(record.speciesNames[2], "C");
    EXPECT_EQ(record.reactionNames[0], "bind");
    EXPECT_EQ(record.stoichiometry[0][1], -1);
    EXPECT_EQ(record.kineticValues[0][0][0], 0.001);
    EXPECT_EQ(record.fitFlags[0][0], 1);
    EXPECT_EQ(record.copyFrom[2][0], 0);
    EXPECT_EQ(record.velocityParams.names[0], "molar mass");
    EXPECT_EQ(record.velocityParams.defaultValue[0][1], 2e4);
    EXPECT_EQ(record.velocityParams.calcType[0][2], 1);
    // Header fields from version 13 on; before that the ordinal and "Converted".
    EXPECT_EQ(record.modelNumber, version >= 13 ? 4 : 9);
    EXPECT_EQ(record.status, version >= 13 ? kModelEdited : kModelConverted);
    EXPECT_EQ(record.comments, version >= 13 ? "some comment" : "");
    // Groups and analytic codes from version 5; version 4 gave every reaction the sixth count.
    EXPECT_EQ(record.analyticSolution[0], 5);
    EXPECT_EQ(record.reactionGroup[0], 0);
    // Load concentrations from version 15, else the defaults.
    EXPECT_EQ(record.loadConcentrations[1].rangeHigh, version >= 15 ? 50.0 : 200.0);
    EXPECT_EQ(record.loadConcentrations[1].units, version >= 15 ? 1 : 0);
    EXPECT_EQ(record.allowMeniscusFit, version >= 6 ? 1 : 0);
    // Equation blocks from version 9, the error line from 10.
    const std::vector<std::string> equations = EquationBlockLines(record.velocityParams.equationBlock);
    EXPECT_EQ(equations.size(), version >= 9 ? 2u : 0u);
    if (version >= 9) {
      EXPECT_EQ(equations[0], "M(3)=M(1)+M(2)");
    }
    // Equilibrium information from version 5.
    const auto& info = record.equilibriumInfo.get();
    if (version >= 5) {
      EXPECT_EQ(info.EEX(1).ISPECIES, 2);
      EXPECT_EQ(info.EEX(1).Q(3).NUMERATOR, -1);
      EXPECT_EQ(info.CON(2, 3).NUMERATOR, 1);
      EXPECT_EQ(info.J(3, 2).Q(1).NUMERATOR, 1);
    } else {
      EXPECT_EQ(info.CON(1, 1).DENOMINATOR, 0);
    }
    std::fclose(stream);
  }
}

TEST(ModelRecordVersions, VersionThreeComponentMarksAndIsodesmicCodes) {
  // Component marks after each species line: C is component slot 1.
  const std::string marked =
      "\"marked\" \"\" \"\"\n2001-1-1 0:0:0\n  1   3   1 0\n\"A\"\nN\n\"B\"\nN\n\"C\"\nY1\n\"r\"\n  -1  -1   1\n"
      "// Kinetic parameters\n0 0 1 0\n0 0 1 0\n0 0 1 0\n// Parameter names\n\"p\" \"p\" \"p\"\n4 1\n// Molecular\n"
      "0 0 0 0 0 1 0 1\n1 0 0 0 0 1 0 1\n2 0 0 0 0 1 0 1\n";
  FILE* stream = testing::StreamWith(marked);
  ModelRecord record;
  ASSERT_EQ(ModelRecordRead(record, 0, 3, 1, stream), kModelReadDone);
  EXPECT_EQ(record.componentCount, 2);
  // Slot 1 named C, slot 2 never named: the list is reset.
  EXPECT_EQ(record.componentSpecies[0], 0);
  EXPECT_FALSE(record.componentsChosen);
  std::fclose(stream);

  std::string outside = marked;
  outside.replace(outside.find("Y1"), 2, "Y13");
  stream = testing::StreamWith(outside);
  std::vector<std::string> messages;
  EXPECT_EQ(ModelRecordRead(record, 0, 3, 1, stream, {&messages}), kModelReadDamaged);
  EXPECT_EQ(messages.size(), 1u);
  std::fclose(stream);

  // One reaction on one species: isodesmic.
  const std::string isodesmic =
      "\"iso\" \"\" \"\"\n2001-1-1 0:0:0\n  1   1   1 0\n\"P\"\n\"r\"\n  -1\n"
      "// Kinetic parameters\n0 0 1 0\n0 0 1 0\n0 0 1 0\n// Parameter names\n\"p\" \"p\" \"p\"\n4 1\n// Molecular\n"
      "0 0 0 0 0 1 0 1\n";
  stream = testing::StreamWith(isodesmic);
  ASSERT_EQ(ModelRecordRead(record, 0, 3, 1, stream), kModelReadDone);
  EXPECT_EQ(record.stoichiometry[0][0], -128);
  EXPECT_EQ(record.selfAssociationCount, 1);
  std::fclose(stream);
}

TEST(ModelRecordVersions, SixConstraintsKeepFive) {
  ModelRecord record;
  record.SetDefaults();
  record.name = "kinetic";
  record.isKinetic = 1;
  record.speciesCount = 2;
  record.reactionCount = 1;
  record.componentCount = 1;
  record.componentSpecies[0] = 0;
  record.stoichiometry[0][0] = -1;
  record.stoichiometry[0][1] = 1;
  record.velocityParams.paramCount = 1;
  record.equilibriumParams.paramCount = 0;
  FILE* stream = std::tmpfile();
  ASSERT_EQ(ModelRecordWrite(false, 0, false, record, stream), 0);
  std::rewind(stream);
  std::string text;
  for (int c = std::fgetc(stream); c != EOF; c = std::fgetc(stream)) text.push_back(static_cast<char>(c));
  std::fclose(stream);
  std::string six;
  for (int i = 1; i <= 6; ++i) six += "Constraint " + std::to_string(i) + " 1 1\n";
  text.insert(text.find("// Parameter names"), six);
  stream = testing::StreamWith(text);
  std::vector<std::string> messages;
  ModelRecord back;
  ASSERT_EQ(ModelRecordRead(back, 0, 16, 1, stream, {&messages}), kModelReadDone);
  EXPECT_EQ(back.constraintCount, 5);
  EXPECT_EQ(messages, std::vector<std::string>{"Too many kinetic model constraints; only 5 are allowed."});
  std::fclose(stream);
}

}  // namespace
}  // namespace brunvel
