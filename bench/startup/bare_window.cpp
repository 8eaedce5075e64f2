// The yardstick of the program's start-up: a Qt program that does nothing but
// show an empty 640x480 main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.resize(640, 480);
  window.show();
  return QApplication::exec();
}
