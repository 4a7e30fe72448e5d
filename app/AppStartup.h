#pragma once

// Names, style and icon of the application; called once the QApplication exists.
void ConfigureApplication();
