// The main window's developer choice: the test selection, run modally in
// developer mode, and the one test chosen there.
#pragma once

#include <array>
#include <functional>

namespace brunvel {

struct WorkflowContext;

// The six tests, entry n-1 for test n.
using DeveloperTestTable = std::array<std::function<void()>, 6>;
DeveloperTestTable DeveloperTestTableDefault();

// Opens the selection (only in developer mode) and, after "Run selected test",
// runs the chosen test of the table once; Cancel and unused entries run nothing.
void DeveloperTestsOpen(const WorkflowContext& context, const DeveloperTestTable& tests);

// The moment test into the developer test folder; failures are told.
void MomentTestRun();
// Developer test 2: the rich-text report of three marked-up lines in the
// developer test folder, refused with a message while another job runs.
void RichTextReportTestRun();

// Sets the main window's developer entry.
void InstallDeveloperTestsWorkflow();

}  // namespace brunvel
