#pragma once
// Placeholder: the drawing tests define the test access to Interface here.
