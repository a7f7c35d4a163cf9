#include "wartool/evolver/army_templates.h"

#include <gtest/gtest.h>

#include "wartool/evolver/army_archive.h"
#include "wartool/evolver/army_mutation.h"

namespace talvanor::wartool {
namespace {

// The templates are armies the designer could make, each of its own style:
// no two are alike enough to share a place in the evolver's archive.
TEST(ArmyTemplatesTest, EvolvableAndEachOfItsOwnStyle) {
  const std::string author = "Template test        ";
  const std::vector<ArmyTemplate> templates = EvolveTemplates(author);
  ASSERT_GE(templates.size(), 4u);
  for (size_t i = 0; i < templates.size(); ++i) {
    EXPECT_EQ(EvolvableProblem(templates[i].army), "") << templates[i].name;
    EXPECT_EQ(templates[i].army.author, author) << templates[i].name;
    for (size_t j = i + 1; j < templates.size(); ++j) {
      EXPECT_GT(ArmyDistance(templates[i].army, templates[j].army), 0.25)
          << templates[i].name << " and " << templates[j].name;
      EXPECT_NE(templates[i].name, templates[j].name);
    }
  }
}

}  // namespace
}  // namespace talvanor::wartool
