#pragma once

// Tests of this folder share one QApplication, made by their main.
