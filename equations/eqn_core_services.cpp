// Fills the core's table of equation services with the services of this folder.
#include "equations/eqn_core_services.h"

#include "core/data/services/equation_services.h"
#include "equations/eqn_services.h"
#include "equations/eqn_symbol_names.h"

namespace brunvel {

void InstallEquationServices() {
  EquationServices& table = equationServices();
  table.symbolsClear = EqnSymbolsClear;
  table.symbolDeclareArray = EqnSymbolDeclareArray;
  table.symbolSetReal = EqnSymbolSetReal;
  table.symbolNameForParam = EqnSymbolNameForParamText;
  table.paramsPublish = EqnParamsPublish;
  table.paramsRetrieve = EqnParamsRetrieve;
  table.valueOf = EqnValueOf;
  table.symbolReal = EqnSymbolReal;
  table.symbolsDump = EqnSymbolsDump;
  table.symbolsMakeUp = EqnSymbolsMakeUp;
}

}  // namespace brunvel
