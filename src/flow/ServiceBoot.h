#pragma once
// The start-up order of the static services, in one place.
namespace ServiceBoot {
void InitializeServices();
}
