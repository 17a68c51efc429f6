<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>vestrin</name>
    <message>
        <source>Разжатая анимация слишком велика: %d кадров по %d x %d точек (допустимо не более %lld точек)</source>
        <translation>Unpacked animation too large: %d frames of %d x %d pixels (at most %lld pixels allowed)</translation>
    </message>
    <message>
        <source>Не верные параметры!</source>
        <translation>Wrong parameters!</translation>
    </message>
    <message>
        <source>Ширина изображения должна быть кратна 4м или 8ми!
Скорректировать?</source>
        <translation>The picture width must be a multiple of 4 or 8!
Correct it?</translation>
    </message>
    <message>
        <source>Изображение %dx%d слишком велико для формата %s: ширина и высота должны быть не больше 255!</source>
        <translation>Picture %dx%d too large for the %s format: width and height must be at most 255!</translation>
    </message>
    <message>
        <source>Слишком много кадров для одного файла %s: %d, допустимо не больше 255!</source>
        <translation>Too many frames for one %s file: %d, at most 255 allowed!</translation>
    </message>
    <message>
        <source>Слишком много кадров в изображении GIF (допустимо не более %d)</source>
        <translation>Too many frames in the GIF image (at most %d allowed)</translation>
    </message>
    <message>
        <source>Слишком много комментариев и расширений в изображении GIF (допустимо не более %lld байт)</source>
        <translation>Too many comments and extensions in the GIF image (at most %lld bytes allowed)</translation>
    </message>
    <message>
        <source>Слишком много точек в кадрах изображения GIF (допустимо не более %lld точек)</source>
        <translation>Too many pixels in the frames of the GIF image (at most %lld pixels allowed)</translation>
    </message>
    <message>
        <source>Файл GIF слишком велик: %lld байт (допустимо не более %lld байт)</source>
        <translation>GIF file too large: %lld bytes (at most %lld bytes allowed)</translation>
    </message>
    <message>
        <source>Неизвестная версия изображения GIF</source>
        <translation>Unknown GIF image version</translation>
    </message>
    <message>
        <source>Неопределенное расширение GIF: %.2X</source>
        <translation>Undefined GIF extension: %.2X</translation>
    </message>
    <message>
        <source>Неверное число цветов; должно быть степенью числа 2</source>
        <translation>Invalid number of colours; must be a power of 2</translation>
    </message>
    <message>
        <source>Размер кода GIF не принадлежит диапазону от 2 до 9</source>
        <translation>GIF code size is not in the range 2 to 9</translation>
    </message>
    <message>
        <source>Неверные данные в формате GIF</source>
        <translation>Invalid GIF data</translation>
    </message>
    <message>
        <source>Невозможно изменить размер изображения GIF</source>
        <translation>Cannot change the size of a GIF image</translation>
    </message>
    <message>
        <source>Файл %s не содержит ни одного кадра</source>
        <translation>File %s holds no frame</translation>
    </message>
    <message>
        <source>Bitmap image is not valid</source>
        <translation>Bitmap image is not valid</translation>
    </message>
    <message>
        <source>Слишком большое изображение: %lld x %lld точек (допустимо не более %lld точек)</source>
        <translation>Picture too large: %lld x %lld pixels (at most %lld pixels allowed)</translation>
    </message>
    <message>
        <source>Stream read error</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Stream write error</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>List index out of bounds (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>Cannot create file %s</source>
        <translation>Cannot create file %s</translation>
    </message>
    <message>
        <source>Cannot open file %s</source>
        <translation>Cannot open file %s</translation>
    </message>
    <message>
        <source>Cannot write file %s</source>
        <translation>Cannot write file %s</translation>
    </message>
    <message>
        <source>Cannot assign a %s to a %s</source>
        <translation>Cannot assign a %s to a %s</translation>
    </message>
    <message>
        <source>Формат %s не сохраняет цветность &quot;Как есть&quot;: выберите цветность &quot;64&quot;, &quot;4&quot; или &quot;2&quot;!</source>
        <translation>The %s format does not keep the colours &quot;As is&quot;: choose the colours &quot;64&quot;, &quot;4&quot; or &quot;2&quot;!</translation>
    </message>
    <message>
        <source>Формат %s не сохраняет цветность &quot;Как есть&quot;: выберите цветность &quot;2&quot;!</source>
        <translation>The %s format does not keep the colours &quot;As is&quot;: choose the colours &quot;2&quot;!</translation>
    </message>
    <message>
        <source>Формат %s не сохраняет цветность &quot;%s&quot;: выберите цветность &quot;2&quot;!</source>
        <translation>The %s format does not keep the colours &quot;%s&quot;: choose the colours &quot;2&quot;!</translation>
    </message>
    <message>
        <source>Нет кадров для экспорта: загрузите файл GIF!</source>
        <translation>No frames to export: open a GIF file!</translation>
    </message>
    <message>
        <source>Поля не оставляют изображения: результат %lldx%lld, ширина и высота должны быть больше 0!</source>
        <translation>The margins leave no picture: the result is %lldx%lld, width and height must be greater than 0!</translation>
    </message>
    <message>
        <source>Пауза %d не умещается в формат %s: допустимо от 0 до 15!</source>
        <translation>Pause %d does not fit the %s format: 0 to 15 allowed!</translation>
    </message>
    <message>
        <source>Файл %s - это исходный файл GIF: экспорт записал бы поверх него!</source>
        <translation>File %s is the source GIF file: the export would write over it!</translation>
    </message>
    <message>
        <source>Недостаточно места на диске в %s: для экспорта нужно %lld байт, свободно %lld байт!</source>
        <translation>Not enough disk space in %s: the export needs %lld bytes, %lld bytes are free!</translation>
    </message>
    <message>
        <source>Программа чтения изображений вернула неверные данные о файле %s</source>
        <translation>The picture reader program sent back wrong data about file %s</translation>
    </message>
    <message>
        <source>Изображение в файле %s слишком велико: %lld x %lld точек (допустимо не более %lld точек)</source>
        <translation>The picture in file %s is too large: %lld x %lld pixels (at most %lld pixels allowed)</translation>
    </message>
    <message>
        <source>Слишком много кадров в файле %s (допустимо не более %d)</source>
        <translation>Too many frames in file %s (at most %d allowed)</translation>
    </message>
    <message>
        <source>Слишком много точек в кадрах файла %s (допустимо не более %lld точек)</source>
        <translation>Too many pixels in the frames of file %s (at most %lld pixels allowed)</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: он обрывается в заголовке, длина файла %lld байт</source>
        <translation>File %s (%s) is damaged: it ends inside the header, the file is %lld bytes long</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: байт %lld заголовка равен 0x%.2llX, а должен быть 0x%.2llX</source>
        <translation>File %s (%s) is damaged: header byte %lld is 0x%.2llX but must be 0x%.2llX</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: размер в заголовке слишком велик</source>
        <translation>File %s (%s) is damaged: the size in the header is too large</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: размер изображения в заголовке %lldx%lld, ширина и высота должны быть больше 0</source>
        <translation>File %s (%s) is damaged: the picture size in the header is %lldx%lld, width and height must be greater than 0</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: в заголовке 0 кадров</source>
        <translation>File %s (%s) is damaged: the header announces 0 frames</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: данных меньше, чем обещает заголовок: %lld байт вместо %lld</source>
        <translation>File %s (%s) is damaged: less data than the header promises: %lld bytes instead of %lld</translation>
    </message>
    <message>
        <source>Файл %s (%s) повреждён: данных больше, чем обещает заголовок: %lld байт вместо %lld</source>
        <translation>File %s (%s) is damaged: more data than the header promises: %lld bytes instead of %lld</translation>
    </message>
    <message>
        <source>Файл %s не распознан: неизвестный тип изображения %lld</source>
        <translation>File %s is not recognized: unknown picture type %lld</translation>
    </message>
    <message>
        <source>Формат файла %s не распознан: это не GIF, не файл EMS, EMA или WBMP и не изображение известного формата</source>
        <translation>The format of file %s is not recognized: it is not a GIF, not an EMS, EMA or WBMP file and not a picture of a known format</translation>
    </message>
    <message>
        <source>Файл %s слишком велик (допустимо не более %lld байт)</source>
        <translation>File %s is too large (at most %lld bytes allowed)</translation>
    </message>
    <message>
        <source>Файл %s (%s) не прочитан: %s</source>
        <translation>File %s (%s) was not read: %s</translation>
    </message>
</context>
<context>
    <name>vestrin::app::CommandLine</name>
    <message>
        <source>Vestrin: статические и анимационные файлы для мобильных телефонов из файлов GIF.</source>
        <translation>Vestrin: still and animated pictures for mobile phones from GIF files.</translation>
    </message>
    <message>
        <source>файл</source>
        <translation>file</translation>
    </message>
    <message>
        <source>[файл]</source>
        <translation>[file]</translation>
    </message>
    <message>
        <source>Справка: %1 --help</source>
        <translation>Help: %1 --help</translation>
    </message>
    <message>
        <source>Язык окна: en (английский) или ru (русский). Без этого параметра окно говорит по-английски, когда язык системы английский, и по-русски при любом другом.</source>
        <translation>Window language: en (English) or ru (Russian). Without this option the window speaks English when the system language is English, and Russian for any other.</translation>
    </message>
    <message>
        <source>язык</source>
        <translation>language</translation>
    </message>
    <message>
        <source>Неизвестный язык &quot;%1&quot;: допустимы en и ru.</source>
        <translation>Unknown language &quot;%1&quot;: use en or ru.</translation>
    </message>
    <message>
        <source>Можно открыть только один файл, а названо %1.</source>
        <translation>Only one file can be opened, but %1 were named.</translation>
    </message>
    <message>
        <source>Файл, который открыть при запуске: GIF, файл телефона (EMS, EMA, WBMP) или изображение другого формата.</source>
        <translation>File to open at start: a GIF, a phone file (EMS, EMA, WBMP) or a picture of another format.</translation>
    </message>
</context>
<context>
    <name>vestrin::app::TFormAbout</name>
    <message>
        <source>Версия %1 </source>
        <translation>Version %1 </translation>
    </message>
    <message>
        <source>Программа формирования </source>
        <translation>A program that makes </translation>
    </message>
    <message>
        <source>статических и анимационных файлов </source>
        <translation>still and animated picture files </translation>
    </message>
    <message>
        <source>для мобильных телефонов из файлов </source>
        <translation>for mobile phones from files </translation>
    </message>
    <message>
        <source>в формате gif. Cоздана на основе </source>
        <translation>in GIF format. Made from </translation>
    </message>
    <message>
        <source>открытых описаний форматов </source>
        <translation>public descriptions of the formats </translation>
    </message>
    <message>
        <source>(своего сайта у проекта нет) </source>
        <translation>(the project has no web site of its own) </translation>
    </message>
    <message>
        <source>с использованием свободно </source>
        <translation>with the freely </translation>
    </message>
    <message>
        <source>распространяемой библиотеки </source>
        <translation>distributed library </translation>
    </message>
    <message>
        <source>Qt %1 (GNU LGPL v3).</source>
        <translation>Qt %1 (GNU LGPL v3).</translation>
    </message>
    <message>
        <source>Результаты работы программы </source>
        <translation>The results of the program </translation>
    </message>
    <message>
        <source>проверялись на телефоне </source>
        <translation>were tried on a </translation>
    </message>
    <message>
        <source>Motorola C350. </source>
        <translation>Motorola C350 phone. </translation>
    </message>
    <message>
        <source>Данная версия является </source>
        <translation>This version is </translation>
    </message>
    <message>
        <source>тестовой. Автор не несёт </source>
        <translation>a test version. The author takes </translation>
    </message>
    <message>
        <source>ответственности за ущерб, </source>
        <translation>no responsibility for any damage </translation>
    </message>
    <message>
        <source>возникший в результате </source>
        <translation>that results </translation>
    </message>
    <message>
        <source>её использования. </source>
        <translation>from its use. </translation>
    </message>
    <message>
        <source>e-mail: адреса нет</source>
        <translation>e-mail: none</translation>
    </message>
    <message>
        <source>P.S. В оптимизированной gif-анимации </source>
        <translation>P.S. In an optimized GIF animation </translation>
    </message>
    <message>
        <source>кадр хранит только ту часть </source>
        <translation>a frame holds only the part </translation>
    </message>
    <message>
        <source>изображения, которая изменилась </source>
        <translation>of the picture that changed </translation>
    </message>
    <message>
        <source>после предыдущего кадра. </source>
        <translation>since the frame before. </translation>
    </message>
    <message>
        <source>P.P.S. Остальное берётся из предыдущих кадров. </source>
        <translation>P.P.S. The rest comes from the frames before it. </translation>
    </message>
    <message>
        <source>P.S. Программа также умеет </source>
        <translation>P.S. The program can also </translation>
    </message>
    <message>
        <source>разбивать gif-анимацию </source>
        <translation>split a GIF animation </translation>
    </message>
    <message>
        <source>на отдельные кадры </source>
        <translation>into separate frames </translation>
    </message>
    <message>
        <source>в формате BMP </source>
        <translation>in BMP format </translation>
    </message>
    <message>
        <source>без потери цветов </source>
        <translation>without losing colours </translation>
    </message>
    <message>
        <source>и без ограничений </source>
        <translation>and without limits </translation>
    </message>
    <message>
        <source>на размер кадра. </source>
        <translation>on the frame size. </translation>
    </message>
    <message>
        <source>P.S. Кадры можно сохранять </source>
        <translation>P.S. Frames can be saved </translation>
    </message>
    <message>
        <source>в двухцветном формате </source>
        <translation>in the two-colour </translation>
    </message>
    <message>
        <source>WBMP. </source>
        <translation>WBMP format. </translation>
    </message>
    <message>
        <source>P.S. Добавлена чёрно-белая </source>
        <translation>P.S. Added: black-and-white </translation>
    </message>
    <message>
        <source>анимация в формате </source>
        <translation>animation in the </translation>
    </message>
    <message>
        <source>&quot;SonyEricsson&quot; по материалам, </source>
        <translation>&quot;SonyEricsson&quot; format, from material </translation>
    </message>
    <message>
        <source>которые предоставил </source>
        <translation>provided by </translation>
    </message>
    <message>
        <source>один из пользователей. </source>
        <translation>one of the users. </translation>
    </message>
    <message>
        <source>P.S. Улучшена работа </source>
        <translation>P.S. Improved work </translation>
    </message>
    <message>
        <source>с оптимизированными gif-анимациями. </source>
        <translation>with optimized GIF animations. </translation>
    </message>
    <message>
        <source>P.S. Добавлена опция </source>
        <translation>P.S. Added the option </translation>
    </message>
    <message>
        <source>плавной ширины.</source>
        <translation>of smooth width.</translation>
    </message>
</context>
<context>
    <name>vestrin::app::TFormM7Main</name>
    <message>
        <source>Оригинал</source>
        <translation>Original</translation>
    </message>
    <message>
        <source>Отображение</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Разжать</source>
        <translation>Unpack</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Цветность</source>
        <translation>Colours</translation>
    </message>
    <message>
        <source>Как есть</source>
        <translation>As is</translation>
    </message>
    <message>
        <source>Чистить экран</source>
        <translation>Clear view</translation>
    </message>
    <message>
        <source>Отладочная информация</source>
        <translation>Debug information</translation>
    </message>
    <message>
        <source>Поддерживать оптимизацию</source>
        <translation>Support optimization</translation>
    </message>
    <message>
        <source>Кадр:</source>
        <translation>Frame:</translation>
    </message>
    <message>
        <source>Ф</source>
        <translation>B</translation>
    </message>
    <message>
        <source>Экспорт (WBMP)</source>
        <translation>Export (WBMP)</translation>
    </message>
    <message>
        <source>Формат</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Кадры</source>
        <translation>Frames</translation>
    </message>
    <message>
        <source>Один</source>
        <translation>One</translation>
    </message>
    <message>
        <source>Все</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Циклы:</source>
        <translation>Loops:</translation>
    </message>
    <message>
        <source>Пауза:</source>
        <translation>Pause:</translation>
    </message>
    <message>
        <source>Плавная ширина</source>
        <translation>Smooth width</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>&amp;Информация</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Обо всём</source>
        <translation>About Vestrin</translation>
    </message>
    <message>
        <source>&amp;Главное</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Загрузить</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;Экспорт</source>
        <translation>&amp;Export</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Результат</source>
        <translation>&amp;Result</translation>
    </message>
    <message>
        <source>&amp;Цвет фона</source>
        <translation>&amp;Background colour</translation>
    </message>
    <message>
        <source>Воспроизводить анимацию</source>
        <translation>Play the animation</translation>
    </message>
    <message>
        <source>Остановить анимацию на показанном кадре</source>
        <translation>Stop the animation on the frame shown</translation>
    </message>
    <message>
        <source>Растянуть анимацию на всё поле просмотра, без сохранения пропорций</source>
        <translation>Stretch the animation over the whole view, without keeping its proportions</translation>
    </message>
    <message>
        <source>Размер экрана GIF: ширина x высота, в точках</source>
        <translation>Size of the GIF screen: width x height, in pixels</translation>
    </message>
    <message>
        <source>Переписать оптимизированную анимацию полными кадрами размером с экран</source>
        <translation>Rewrite an optimized animation as full frames the size of the screen</translation>
    </message>
    <message>
        <source>Цвета кадра без изменений</source>
        <translation>The frame&apos;s colours unchanged</translation>
    </message>
    <message>
        <source>64 цвета, 6 бит на точку</source>
        <translation>64 colours, 6 bits a pixel</translation>
    </message>
    <message>
        <source>4 цвета, 2 бита на точку</source>
        <translation>4 colours, 2 bits a pixel</translation>
    </message>
    <message>
        <source>2 цвета, 1 бит на точку</source>
        <translation>2 colours, 1 bit a pixel</translation>
    </message>
    <message>
        <source>Поле сверху, в точках: от -30000 до 30000; отрицательное обрезает изображение</source>
        <translation>Top margin, in pixels: -30000 to 30000; a negative margin cuts the picture</translation>
    </message>
    <message>
        <source>Поле слева, в точках: от -30000 до 30000; отрицательное обрезает изображение</source>
        <translation>Left margin, in pixels: -30000 to 30000; a negative margin cuts the picture</translation>
    </message>
    <message>
        <source>Поле справа, в точках: от -30000 до 30000; отрицательное обрезает изображение</source>
        <translation>Right margin, in pixels: -30000 to 30000; a negative margin cuts the picture</translation>
    </message>
    <message>
        <source>Поле снизу, в точках: от -30000 до 30000; отрицательное обрезает изображение</source>
        <translation>Bottom margin, in pixels: -30000 to 30000; a negative margin cuts the picture</translation>
    </message>
    <message>
        <source>Размер результата: ширина x высота, в точках</source>
        <translation>Size of the result: width x height, in pixels</translation>
    </message>
    <message>
        <source>Очищать поле просмотра перед каждой прорисовкой результата</source>
        <translation>Clear the view before each drawing of the result</translation>
    </message>
    <message>
        <source>Последний собранный кадр: метод удаления:задержка:прозрачный цвет (слева, сверху, ширина, высота)</source>
        <translation>Last composed frame: disposal method:delay:transparent colour (left, top, width, height)</translation>
    </message>
    <message>
        <source>Собирать кадр поверх предыдущих кадров, как требует оптимизированная анимация</source>
        <translation>Build each frame on top of the frames before it, as an optimized animation needs</translation>
    </message>
    <message>
        <source>Номер текущего кадра, от 0</source>
        <translation>Number of the current frame, from 0</translation>
    </message>
    <message>
        <source>Удалить текущий кадр</source>
        <translation>Delete the current frame</translation>
    </message>
    <message>
        <source>Выбрать цвет фона результата</source>
        <translation>Choose the background colour of the result</translation>
    </message>
    <message>
        <source>Картинка для телефона: файл .ems на каждый кадр; цветность 64, 4 или 2</source>
        <translation>Phone picture: one .ems file per frame; 64, 4 or 2 colours</translation>
    </message>
    <message>
        <source>Анимация для телефона: один файл .ema со всеми кадрами; цветность 64, 4 или 2</source>
        <translation>Phone animation: one .ema file with every frame; 64, 4 or 2 colours</translation>
    </message>
    <message>
        <source>Рисунок BMP на каждый кадр, при любой цветности</source>
        <translation>A BMP picture per frame, with any colours</translation>
    </message>
    <message>
        <source>Двухцветный рисунок WBMP на каждый кадр; цветность 2</source>
        <translation>A two-colour WBMP picture per frame; 2 colours</translation>
    </message>
    <message>
        <source>Чёрно-белая анимация для телефона: один файл .ems со всеми кадрами; цветность 2</source>
        <translation>Black-and-white phone animation: one .ems file with every frame; 2 colours</translation>
    </message>
    <message>
        <source>Сохранить только текущий кадр</source>
        <translation>Save the current frame only</translation>
    </message>
    <message>
        <source>Сохранить все кадры</source>
        <translation>Save every frame</translation>
    </message>
    <message>
        <source>Циклы анимации в заголовке файла: EMA (M) и EMS (SE), от 0 до 15. EMS (M), BMP и WBMP их не хранят.</source>
        <translation>Animation loops in the file header: EMA (M) and EMS (SE), 0 to 15. EMS (M), BMP and WBMP do not keep them.</translation>
    </message>
    <message>
        <source>Пауза между кадрами в заголовке файла, в единицах, которые задаёт телефон: EMA (M) от 0 до 15 (4 бита), EMS (SE) от 0 до 255. EMS (M), BMP и WBMP её не хранят.</source>
        <translation>Pause between frames in the file header, in units that the phone sets: EMA (M) 0 to 15 (4 bits), EMS (SE) 0 to 255. EMS (M), BMP and WBMP do not keep it.</translation>
    </message>
    <message>
        <source>Не спрашивать о ширине: в заголовок пишется ширина как есть, а строки дополняются до 4 или 8 точек</source>
        <translation>Don&apos;t ask about the width: the header gets the width as it is, and rows are padded to 4 or 8 pixels</translation>
    </message>
    <message>
        <source>&amp;Размер…</source>
        <translation>&amp;Size…</translation>
    </message>
    <message>
        <source>&amp;Смешение цветов</source>
        <translation>&amp;Dithering</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Упорядоченное</source>
        <translation>Ordered</translation>
    </message>
    <message>
        <source>Флойд — Стейнберг</source>
        <translation>Floyd–Steinberg</translation>
    </message>
    <message>
        <source>Аткинсон</source>
        <translation>Atkinson</translation>
    </message>
    <message>
        <source>Голубой шум</source>
        <translation>Blue noise</translation>
    </message>
    <message>
        <source>Все поддерживаемые</source>
        <translation>All supported</translation>
    </message>
    <message>
        <source>Файлы телефонов</source>
        <translation>Phone files</translation>
    </message>
    <message>
        <source>Изображения</source>
        <translation>Pictures</translation>
    </message>
    <message>
        <source>&amp;Просмотр…</source>
        <translation>&amp;Preview…</translation>
    </message>
    <message>
        <source>Разжатие кадров…</source>
        <translation>Unpacking the frames…</translation>
    </message>
    <message>
        <source>Сохранение кадров…</source>
        <translation>Saving the frames…</translation>
    </message>
    <message>
        <source>Сохранение остановлено. Файл анимации не записан; прежний файл с этим именем, если он был, не изменён.</source>
        <translation>Saving stopped. The animation file was not written; an earlier file of that name, if there was one, is unchanged.</translation>
    </message>
    <message>
        <source>Сохранение остановлено. Записаны файлы кадров с 0 по %1; файлы следующих кадров не записаны.</source>
        <translation>Saving stopped. The files of frames 0 to %1 were written; the files of the later frames were not.</translation>
    </message>
    <message>
        <source>Открытие файла…</source>
        <translation>Opening the file…</translation>
    </message>
</context>
<context>
    <name>vestrin::app::TFormPhonePreview</name>
    <message>
        <source>Просмотр на телефоне</source>
        <translation>Phone preview</translation>
    </message>
    <message>
        <source>Масштаб:</source>
        <translation>Zoom:</translation>
    </message>
    <message>
        <source>Ширина не кратна 4 или 8: экспорт спросит, исправить ли её. Показано то, что запишет ответ &quot;Да&quot;.</source>
        <translation>The width is not a multiple of 4 or 8: the export will ask whether to correct it. Shown is what the answer &quot;Yes&quot; writes.</translation>
    </message>
    <message>
        <source>Кадров: %1</source>
        <translation>Frames: %1</translation>
    </message>
    <message>
        <source>%1: %2 байт</source>
        <translation>%1: %2 bytes</translation>
    </message>
    <message>
        <source>Кадр %1 из %2</source>
        <translation>Frame %1 of %2</translation>
    </message>
    <message>
        <source>Всего байт: %1, файлов: %2</source>
        <translation>Total bytes: %1, files: %2</translation>
    </message>
</context>
<context>
    <name>vestrin::app::TFormScale</name>
    <message>
        <source>Размер результата</source>
        <translation>Result size</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>Нет: как собран кадр</source>
        <translation>None: as the frame is composed</translation>
    </message>
    <message>
        <source>Вписать в размер, сохраняя пропорции</source>
        <translation>Fit into the size, keeping the proportions</translation>
    </message>
    <message>
        <source>Ровно этот размер</source>
        <translation>Exactly this size</translation>
    </message>
    <message>
        <source>Ширина:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>Высота:</source>
        <translation>Height:</translation>
    </message>
    <message>
        <source>Экраны телефонов:</source>
        <translation>Phone screens:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
