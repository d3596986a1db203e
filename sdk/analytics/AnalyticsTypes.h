#pragma once
// Enumerations the gameplay-analytics service takes by number.
namespace SDK::Analytics {

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class ResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };

}  // namespace SDK::Analytics
