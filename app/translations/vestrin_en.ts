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
        <source>Слишком большое изображение: %lld x %lld точек (допустимо не более %lld точек)</source>
        <translation>Picture too large: %lld x %lld pixels (at most %lld pixels allowed)</translation>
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
        <source>Изображение в файле %s слишком велико: %lld x %lld точек (ширина и высота должны быть не больше %lld точек)</source>
        <translation>The picture in file %s is too large: %lld x %lld pixels (width and height must be at most %lld pixels)</translation>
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
    <message>
        <source>В кадре %d больше 256 цветов, а в GIF их не может быть больше 256</source>
        <translation>Frame %d has more than 256 colours, and a GIF cannot hold more than 256</translation>
    </message>
    <message>
        <source>В изображении нет ни одного кадра, сохранять нечего</source>
        <translation>The picture has no frames: there is nothing to save</translation>
    </message>
    <message>
        <source>Изображение %lldx%lld слишком велико для формата GIF: ширина и высота должны быть не больше 65535!</source>
        <translation>The %lldx%lld picture is too large for the GIF format: width and height must be at most 65535!</translation>
    </message>
    <message>
        <source>Изображениям этой работы нужно больше памяти, чем допускает предел в %lld МиБ</source>
        <translation>The pictures of this run need more memory than the limit of %lld MiB allows</translation>
    </message>
    <message>
        <source>Ошибка чтения потока</source>
        <translation>Stream read error</translation>
    </message>
    <message>
        <source>Ошибка записи в поток</source>
        <translation>Stream write error</translation>
    </message>
    <message>
        <source>Индекс списка вне границ (%d)</source>
        <translation>List index out of bounds (%d)</translation>
    </message>
    <message>
        <source>Невозможно создать файл %s</source>
        <translation>Cannot create file %s</translation>
    </message>
    <message>
        <source>Невозможно открыть файл %s</source>
        <translation>Cannot open file %s</translation>
    </message>
    <message>
        <source>Невозможно записать файл %s</source>
        <translation>Cannot write file %s</translation>
    </message>
    <message>
        <source>Невозможно присвоить %s объекту %s</source>
        <translation>Cannot assign a %s to a %s</translation>
    </message>
    <message>
        <source>Неверное точечное изображение</source>
        <translation>Bitmap image is not valid</translation>
    </message>
    <message>
        <source>Изображение %lldx%lld слишком велико для формата %s: ширина и высота должны быть не больше 65535!</source>
        <translation>Picture %lldx%lld too large for the %s format: width and height must be at most 65535!</translation>
    </message>
    <message>
        <source>Ширина изображения %lld, расширенная до кратной %d, стала бы %lld точек: это больше 65535, наибольшей ширины формата %s!</source>
        <translation>Picture width %lld widened to a multiple of %d would be %lld pixels: more than 65535, the largest width of the %s format!</translation>
    </message>
    <message>
        <source>Формат %s не записан: у него нет упаковки для выбранной цветности!</source>
        <translation>The %s format was not written: it has no packing for the chosen colour mode!</translation>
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
    <message>
        <source>Забыть запомненные папки диалогов и список недавних файлов и завершить работу.</source>
        <translation>Forget the remembered folders of the dialogs and the list of recent files, then quit.</translation>
    </message>
    <message>
        <source>Запомненные папки и недавние файлы забыты.</source>
        <translation>The remembered folders and recent files have been forgotten.</translation>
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
    <message>
        <source>Недавние файлы</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>Файл %1 не найден; он убран из недавних файлов.</source>
        <translation>File %1 was not found; it has been removed from the recent files.</translation>
    </message>
    <message>
        <source>Сохранить как GIF…</source>
        <translation>Save as &amp;GIF…</translation>
    </message>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Отменить %1</source>
        <translation>&amp;Undo %1</translation>
    </message>
    <message>
        <source>&amp;Повторить %1</source>
        <translation>&amp;Redo %1</translation>
    </message>
    <message>
        <source>удаление кадра %1</source>
        <translation>deletion of frame %1</translation>
    </message>
    <message>
        <source>&amp;Тон…</source>
        <translation>&amp;Tone…</translation>
    </message>
    <message>
        <source>Анимация GIF: один файл .gif со всеми кадрами, с задержками и числом повторов исходной анимации; при любой цветности</source>
        <translation>GIF animation: one .gif file with every frame, with the source animation&apos;s delays and loop count; with any colours</translation>
    </message>
    <message>
        <source>«Разжать»</source>
        <translation>“Unpack”</translation>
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
    <message>
        <source>Размеры файлов считаются…</source>
        <translation>Counting the file sizes…</translation>
    </message>
    <message>
        <source>Всего байт: считается…</source>
        <translation>Total bytes: counting…</translation>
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
<context>
    <name>vestrin::app::TFormTone</name>
    <message>
        <source>Тон результата</source>
        <translation>Result tone</translation>
    </message>
    <message>
        <source>Яркость:</source>
        <translation>Brightness:</translation>
    </message>
    <message>
        <source>Контраст:</source>
        <translation>Contrast:</translation>
    </message>
    <message>
        <source>Автоуровни</source>
        <translation>Auto levels</translation>
    </message>
    <message>
        <source>Самые тёмные и самые светлые 0,5 % точек всей анимации становятся чёрными и белыми, одинаково во всех кадрах</source>
        <translation>The darkest and lightest 0.5 % of the whole animation&apos;s pixels become black and white, the same in every frame</translation>
    </message>
    <message>
        <source>Инвертировать</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>Заменить каждый цвет противоположным</source>
        <translation>Replace every colour with its opposite</translation>
    </message>
    <message>
        <source>Сбросить</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Выключить все настройки тона</source>
        <translation>Switch every tone control off</translation>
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
<context>
    <name>vestrin::cli</name>
    <message>
        <source>Параметры</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>показать эту справку и закончить</source>
        <translation>print this help and end</translation>
    </message>
    <message>
        <source>Вызов</source>
        <translation>Usage</translation>
    </message>
    <message>
        <source>ПАРАМЕТРЫ</source>
        <translation>OPTIONS</translation>
    </message>
    <message>
        <source>Аргументы</source>
        <translation>Positionals</translation>
    </message>
    <message>
        <source>неизвестный параметр %s</source>
        <translation>unknown option %s</translation>
    </message>
    <message>
        <source>лишний аргумент %s</source>
        <translation>unexpected argument %s</translation>
    </message>
    <message>
        <source>нужен входной файл</source>
        <translation>expected an input file</translation>
    </message>
    <message>
        <source>нужно -o ОСНОВА</source>
        <translation>expected -o BASE</translation>
    </message>
    <message>
        <source>нескольким входным файлам нужно -o ПАПКА/, папка для их файлов</source>
        <translation>several input files need -o DIR/, a folder for their files</translation>
    </message>
    <message>
        <source>у стандартного ввода нет имени для -o ПАПКА/: задайте -o ОСНОВА</source>
        <translation>standard input has no name for -o DIR/: use -o BASE</translation>
    </message>
    <message>
        <source>у &quot;%s&quot; нет имени для -o ПАПКА/: задайте -o ОСНОВА</source>
        <translation>&quot;%s&quot; has no name for -o DIR/: use -o BASE</translation>
    </message>
    <message>
        <source>два входных файла с именем &quot;%s&quot; записали бы одни и те же файлы в %s</source>
        <translation>two input files named &quot;%s&quot; would write the same files in %s</translation>
    </message>
    <message>
        <source>вызов: vestrin-cli </source>
        <translation>usage: vestrin-cli </translation>
    </message>
    <message>
        <source>вызов: vestrin-cli КОМАНДА АРГУМЕНТЫ... (см. vestrin-cli --help)</source>
        <translation>usage: vestrin-cli COMMAND ARGS... (see vestrin-cli --help)</translation>
    </message>
    <message>
        <source>Недостаточно памяти</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>%s должен быть одним из %s, а не &quot;%s&quot;</source>
        <translation>%s must be one of %s, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>%s должен быть целым числом от %d до %d, а не &quot;%s&quot;</source>
        <translation>%s must be a whole number from %d to %d, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>--margins должен быть четырьмя числами L,T,R,B, а не &quot;%s&quot;</source>
        <translation>--margins must be four numbers L,T,R,B, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>каждое поле --margins</source>
        <translation>each margin of --margins</translation>
    </message>
    <message>
        <source>%s должен быть ШxВ, а не &quot;%s&quot;</source>
        <translation>%s must be WxH, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>каждая сторона %s</source>
        <translation>each side of %s</translation>
    </message>
    <message>
        <source>--background должен быть шестью шестнадцатеричными цифрами RRGGBB, а не &quot;%s&quot;</source>
        <translation>--background must be six hexadecimal digits RRGGBB, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>--format %s не принимает --colors %s (принимает %s); ничего не записано</source>
        <translation>--format %s does not take --colors %s (it takes %s); nothing is written</translation>
    </message>
    <message>
        <source>файлы для чтения: GIF, файлы для телефонов или изображения (PNG, JPEG, ...); - читает стандартный ввод</source>
        <translation>the files to read: GIFs, phone files or pictures (PNG, JPEG, ...); - reads standard input</translation>
    </message>
    <message>
        <source>ОСНОВА имён (ОСНОВА0000.wbmp, ... или ОСНОВА.ema) или ПАПКА/ для имени файла в этой папке</source>
        <translation>BASE of the names (BASE0000.wbmp, ..., or BASE.ema), or DIR/ for a file&apos;s name in that folder</translation>
    </message>
    <message>
        <source>ОСНОВА|ПАПКА/</source>
        <translation>BASE|DIR/</translation>
    </message>
    <message>
        <source>ФОРМАТ</source>
        <translation>FORMAT</translation>
    </message>
    <message>
        <source>ЦВЕТА</source>
        <translation>COLORS</translation>
    </message>
    <message>
        <source>asis|64|4|2 (по умолчанию 2)</source>
        <translation>asis|64|4|2 (default 2)</translation>
    </message>
    <message>
        <source>all (по умолчанию) или N, только кадр N (с 0)</source>
        <translation>all (default) or N, the frame N alone (from 0)</translation>
    </message>
    <message>
        <source>--frames (all или номер кадра)</source>
        <translation>--frames (all or a frame number)</translation>
    </message>
    <message>
        <source>L,T,R,B добавить (или срезать, отрицательные), каждое -30000..30000 (по умолчанию 0,0,0,0)</source>
        <translation>L,T,R,B added (or cut, negative), each -30000..30000 (default 0,0,0,0)</translation>
    </message>
    <message>
        <source>RRGGBB, цвет фона (по умолчанию FFFFFF)</source>
        <translation>RRGGBB, the background colour (default FFFFFF)</translation>
    </message>
    <message>
        <source>циклы анимации, 0..15 (по умолчанию 0)</source>
        <translation>cycles of an animation, 0..15 (default 0)</translation>
    </message>
    <message>
        <source>пауза анимации, 0..255, ema-m 0..15 (по умолчанию 10)</source>
        <translation>pause of an animation, 0..255, ema-m 0..15 (default 10)</translation>
    </message>
    <message>
        <source>yes (по умолчанию): расширить ширину, не кратную 4 или 8; no: ничего не записывать</source>
        <translation>yes (default): widen a width that is not a multiple of 4 or 8; no: write nothing</translation>
    </message>
    <message>
        <source>--width-correction должен быть yes или no, а не &quot;%s&quot;</source>
        <translation>--width-correction must be yes or no, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>ШxВ</source>
        <translation>WxH</translation>
    </message>
    <message>
        <source>масштабировать каждый кадр до наибольшего размера в пределах Ш x В, сохраняя пропорции (стороны 1..4096)</source>
        <translation>scale each frame to the largest size within W x H, proportions kept (sides 1..4096)</translation>
    </message>
    <message>
        <source>--fit и --size исключают друг друга</source>
        <translation>--fit and --size exclude each other</translation>
    </message>
    <message>
        <source>масштабировать каждый кадр ровно до Ш x В (стороны 1..4096)</source>
        <translation>scale each frame to exactly W x H (sides 1..4096)</translation>
    </message>
    <message>
        <source>РАССЕИВАНИЕ</source>
        <translation>DITHER</translation>
    </message>
    <message>
        <source>рисовать каждый кадр отдельно, не поверх предыдущих кадров</source>
        <translation>draw each frame alone, not over the frames before it</translation>
    </message>
    <message>
        <source>сохранять составленную ширину в заголовке и никогда не расширять</source>
        <translation>keep the composed width in the header and never widen</translation>
    </message>
    <message>
        <source>сначала восстановить каждый кадр во весь экран (поддержка оптимизации выключена)</source>
        <translation>rebuild every frame as the whole screen first (optimization support off)</translation>
    </message>
    <message>
        <source>--frames %d — не кадр файла %s (кадры с 0 по %d)</source>
        <translation>--frames %d is not a frame of %s (frames 0 to %d)</translation>
    </message>
    <message>
        <source>от --margins не остаётся изображения: результат был бы %lldx%lld; ничего не записано</source>
        <translation>--margins leave no picture: the result would be %lldx%lld; nothing is written</translation>
    </message>
    <message>
        <source>ширина результата %d точек, не кратна %d, а --width-correction равен no; ничего не записано</source>
        <translation>the result is %d pixels wide, not a multiple of %d, and --width-correction is no; nothing is written</translation>
    </message>
    <message>
        <source>ничего не записано</source>
        <translation>nothing is written</translation>
    </message>
    <message>
        <source>ФАЙЛ... -o ОСНОВА|ПАПКА/ [ПАРАМЕТРЫ]</source>
        <translation>FILE... -o BASE|DIR/ [OPTIONS]</translation>
    </message>
    <message>
        <source>составить кадры результата и записать их файлами для телефонов</source>
        <translation>compose result frames and write them as phone picture files</translation>
    </message>
    <message>
        <source>ОСНОВА имён (ОСНОВА0000.bmp, ...) или ПАПКА/ для имени файла в этой папке</source>
        <translation>BASE of the names (BASE0000.bmp, ...), or DIR/ for a file&apos;s name in that folder</translation>
    </message>
    <message>
        <source>сначала восстановить каждый кадр во весь экран</source>
        <translation>rebuild every frame as the whole screen first</translation>
    </message>
    <message>
        <source>ФАЙЛ... -o ОСНОВА|ПАПКА/ [--unpack]</source>
        <translation>FILE... -o BASE|DIR/ [--unpack]</translation>
    </message>
    <message>
        <source>записать точечный рисунок каждого кадра 24-битным файлом BMP</source>
        <translation>write every frame&apos;s bitmap as a 24-bit BMP file</translation>
    </message>
    <message>
        <source>Кадр i записывается в ОСНОВА, за которой i четырьмя цифрами и .bmp (ОСНОВА0000.bmp, ...):
декодированное изображение в его собственном размере, без наложения, в цветах его точечного
рисунка. ОСНОВА, которая кончается на .bmp, не получает его второй раз. С -o ПАПКА/ кадры
каждого файла идут в ПАПКА под именем файла без расширения. --unpack сначала восстанавливает
каждый кадр во весь экран, как его показывает анимация на этом кадре; места, которые не
покрывает ни один кадр, — в прозрачном цвете кадра (белые, если его нет).

Примеры:
  vestrin-cli frames anim.gif -o frames/anim_
  vestrin-cli frames --unpack --verbose *.gif -o frames/
  vestrin-cli frames anim.ema -o anim_

Коды завершения: 0 записано; 1 файл не удалось прочитать или записать; 2 неверная
командная строка. С несколькими файлами: наибольший из их кодов.</source>
        <translation>Frame i goes to BASE followed by i in four digits and .bmp (BASE0000.bmp, ...): the
decoded picture at its own size, not composed, in the colours its bitmap reads. A BASE
that ends with .bmp does not get it twice. With -o DIR/ each file&apos;s frames go into DIR,
named after the file without its extension. --unpack first rebuilds every frame as the
whole screen as the animation shows it at that frame, areas no frame covers in the
frame&apos;s transparent colour (white when it has none).

Examples:
  vestrin-cli frames anim.gif -o frames/anim_
  vestrin-cli frames --unpack --verbose *.gif -o frames/
  vestrin-cli frames anim.ema -o anim_

Exit status: 0 written; 1 a file could not be read or written; 2 bad command line.
With several files: the highest of their statuses.</translation>
    </message>
    <message>
        <source>Формат файла %s не распознан: это не GIF и не файл EMS, EMA или WBMP, а программы чтения других изображений %s нет</source>
        <translation>The format of file %s is not recognised: it is not a GIF nor an EMS, EMA or WBMP file, and the reader of other pictures %s is missing</translation>
    </message>
    <message>
        <source>Программа чтения изображений %s не прочитала файл %s</source>
        <translation>The picture reader %s did not read the file %s</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>вывести документ и его кадры одним объектом JSON</source>
        <translation>print the document and its frames as one JSON object</translation>
    </message>
    <message>
        <source>файл для чтения: GIF, файл для телефона или изображение; - читает стандартный ввод</source>
        <translation>the file to read: a GIF, a phone file or a picture; - reads standard input</translation>
    </message>
    <message>
        <source>Ключи: format (gif, ems-m, ema-m, ems-se, wbmp или прочитанный формат изображения, например png),
version (у GIF), screen [ширина, высота], background (8 шестнадцатеричных цифр, null, если нет),
looping, repeat_count, comment (строки), corrupted, frames (left, top, width, height,
delay_ms, disposal, transparent, interlaced, local_colors, corrupted). Каждый кадр
декодируется; кадр, который не декодируется, завершает команду с ошибкой. Цвета (background,
transparent) — 8 шестнадцатеричных цифр, null, где цвета нет. Это собственный формат vestrin-cli.

Примеры:
  vestrin-cli info anim.gif
  vestrin-cli info photo.webp

Коды завершения: 0 выведено; 1 файл не удалось прочитать; 2 неверная командная строка.</source>
        <translation>Keys: format (gif, ems-m, ema-m, ems-se, wbmp, or the picture format read, such as png),
version (of a GIF), screen [width, height], background (8 hex digits, null for none),
looping, repeat_count, comment (lines), corrupted, frames (left, top, width, height,
delay_ms, disposal, transparent, interlaced, local_colors, corrupted). Every frame is
decoded; one that cannot be decoded fails the command. Colours (background, transparent)
are 8 hex digits, null where there is none. The layout is vestrin-cli&apos;s own.

Examples:
  vestrin-cli info anim.gif
  vestrin-cli info photo.webp

Exit status: 0 printed; 1 the file could not be read; 2 bad command line.</translation>
    </message>
    <message>
        <source>нужен один входной файл</source>
        <translation>expected one input file</translation>
    </message>
    <message>
        <source>--lang должен быть en или ru, а не &quot;%s&quot;</source>
        <translation>--lang must be en or ru, not &quot;%s&quot;</translation>
    </message>
    <message>
        <source>не задана команда</source>
        <translation>no command given</translation>
    </message>
    <message>
        <source>неизвестная команда %s</source>
        <translation>unknown command %s</translation>
    </message>
    <message>
        <source>Невозможно писать в стандартный вывод</source>
        <translation>Cannot write standard output</translation>
    </message>
    <message>
        <source>перечислить каждый записанный файл с размером</source>
        <translation>list each file written with its size</translation>
    </message>
    <message>
        <source>не выводить ничего, кроме ошибок</source>
        <translation>print nothing but errors</translation>
    </message>
    <message>
        <source>ems-m|ema-m|bmp|wbmp|ems-se|gif (по умолчанию ema-m)</source>
        <translation>ems-m|ema-m|bmp|wbmp|ems-se|gif (default ema-m)</translation>
    </message>
    <message>
        <source>ems-m, bmp и wbmp пишут файл на каждый кадр: ОСНОВА, за ней номер кадра четырьмя цифрами
и расширение (ОСНОВА0000.ems, ...); ema-m и ems-se пишут один файл анимации, ОСНОВА.ema или
ОСНОВА.ems; gif — один анимированный GIF, ОСНОВА.gif, с задержками и числом повторов
входного файла. ОСНОВА, которая кончается расширением, не получает его второй раз.
С -o ПАПКА/ результаты каждого файла идут в ПАПКА под именем файла без расширения.
wbmp и ems-se принимают только --colors 2, ems-m и ema-m — 64, 4 или 2. ems-m, ema-m и
ems-se вмещают не больше 255 x 255 точек, файл анимации — не больше 255 кадров.
--fit и --size масштабируют каждый составленный кадр (поля — в точках исходного изображения);
уменьшение усредняет, увеличение повторяет точки; коррекция ширины и пределы относятся к
размеру после масштабирования. --dither ничего не делает с --colors asis.

Примеры:
  vestrin-cli export anim.gif -o anim.ema
  vestrin-cli export --format wbmp --margins 2,2,2,2 a.gif b.gif -o out/
  cat anim.gif | vestrin-cli export - -o anim --format ems-se --pause 20
  vestrin-cli export photo.png --format wbmp --fit 128x128 --dither atkinson -o photo

Коды завершения: 0 записано; 1 файл не удалось прочитать или записать; 2 неверная командная
строка или параметр, который файл не допускает (номер кадра, поля, коррекция ширины); 3
результат не помещается в формат или больше, чем может быть изображение. С несколькими
файлами: наибольший из их кодов.</source>
        <translation>ems-m, bmp and wbmp write a file per frame, BASE followed by the frame number in four
digits and the extension (BASE0000.ems, ...); ema-m and ems-se write one animation
file, BASE.ema or BASE.ems; gif one animated GIF, BASE.gif, with the delays and loop
count of the input. A BASE that ends with the extension does not get it twice.
With -o DIR/ each file&apos;s results go into DIR, named after the file without its extension.
wbmp and ems-se take --colors 2 only, ems-m and ema-m 64, 4 or 2. ems-m, ema-m and
ems-se hold at most 255 x 255 pixels, an animation file at most 255 frames.
--fit and --size scale each composed frame (margins in source pixels); shrinking
averages, enlarging repeats pixels; the width correction and the limits apply to the
scaled size. --dither does nothing with --colors asis.

Examples:
  vestrin-cli export anim.gif -o anim.ema
  vestrin-cli export --format wbmp --margins 2,2,2,2 a.gif b.gif -o out/
  cat anim.gif | vestrin-cli export - -o anim --format ems-se --pause 20
  vestrin-cli export photo.png --format wbmp --fit 128x128 --dither atkinson -o photo

Exit status: 0 written; 1 a file could not be read or written; 2 bad command line or a
setting the file does not allow (frame number, margins, width correction); 3 the result
does not fit the format or is larger than a picture may be. With several files: the
highest of their statuses.</translation>
    </message>
    <message>
        <source>Программа чтения изображений %s ничего не передавала %g с, не занимая процессор, и остановлена: файл %s не прочитан</source>
        <translation>The picture reader %s sent nothing for %g s while using no processor time and was stopped: file %s not read</translation>
    </message>
    <message>
        <source>vestrin-cli: строение и кадры анимаций GIF, файлов для телефонов и изображений, и
файлы для телефонов из них, из командной строки.

Вызов:
  vestrin-cli info ФАЙЛ
  vestrin-cli frames ФАЙЛ -o ОСНОВА [ПАРАМЕТРЫ]
  vestrin-cli frames ФАЙЛ... -o ПАПКА/ [ПАРАМЕТРЫ]
  vestrin-cli export ФАЙЛ -o ОСНОВА [ПАРАМЕТРЫ]
  vestrin-cli export ФАЙЛ... -o ПАПКА/ [ПАРАМЕТРЫ]
  vestrin-cli gif ФАЙЛ... -o ВЫХОД.gif|ПАПКА/ [--unpack]
  vestrin-cli КОМАНДА --help
  vestrin-cli --help | --version
  vestrin-cli --lang en|ru ...

Команды:
</source>
        <translation>vestrin-cli: the structure and frames of GIF animations, phone files and pictures, and
phone picture files made from them, from the command line.

Usage:
  vestrin-cli info FILE
  vestrin-cli frames FILE -o BASE [OPTIONS]
  vestrin-cli frames FILE... -o DIR/ [OPTIONS]
  vestrin-cli export FILE -o BASE [OPTIONS]
  vestrin-cli export FILE... -o DIR/ [OPTIONS]
  vestrin-cli gif FILE... -o OUTPUT.gif|DIR/ [--unpack]
  vestrin-cli COMMAND --help
  vestrin-cli --help | --version
  vestrin-cli --lang en|ru ...

Commands:
</translation>
    </message>
    <message>
        <source>
ФАЙЛ — GIF, файл для телефона (EMS (M), EMA (M), EMS (SE), WBMP) или изображение другого
формата (PNG, JPEG, BMP, WebP, ...), их различает содержимое; - читает стандартный ввод;
каналы и FIFO читаются до конца. Изображения других форматов читает программа
vestrin-qtimport; если она 30 секунд ничего не передаёт, не занимая процессор, её работа
прекращается и файл не прочитан.
-o ОСНОВА начинает имя каждого выходного файла; -o ПАПКА/ (с / в конце) кладёт файлы каждого
входного файла в папку ПАПКА под его именем без расширения; нескольким файлам нужно -o ПАПКА/.
Файлы пишутся целиком или никак: каждый сначала во временный файл рядом, который заменяет
старый файл, когда готов (и при прерывании старый файл остаётся).
Ни один файл не пишется поверх входного файла запуска или файла, записанного в нём раньше:
такой файл отвергается, с обоими именами, до первого файла его входного файла.
frames и export пишут по строке на каждый входной файл в стандартный вывод; --verbose
перечисляет каждый записанный файл с размером, --quiet не пишет ничего, кроме ошибок. На
терминале долгая работа показывает ход в стандартном выводе ошибок.
--lang en|ru выбирает язык; без него — русский, если язык окружения русский (LC_ALL,
LC_MESSAGES, LANG, LANGUAGE), иначе английский.

Примеры:
  vestrin-cli info anim.gif
  vestrin-cli frames anim.gif -o frames/anim_
  vestrin-cli export anim.gif -o anim.ema
  vestrin-cli export --format wbmp --colors 2 a.gif b.gif -o out/

Коды завершения:
  0  готово
  1  файл не удалось прочитать или записать, в нём нет ни одного кадра, или не удалось
     писать в стандартный вывод (сообщение кончается причиной, которую назвала система)
  2  неверная командная строка или параметр, который файл не допускает; ничего не записано
  3  результат не помещается в формат (слишком велик, слишком много кадров, пауза вне
     диапазона формата) или больше, чем может быть изображение; ничего не записано
С несколькими файлами каждый обрабатывается по очереди, код — наибольший из их кодов.
Каждая строка ошибки в стандартном выводе ошибок начинается с &quot;vestrin-cli: &quot;.
В каждой строке, которую пишет программа, управляющие символы, обратные косые черты и байты
имён и текстов, не составляющие UTF-8, показаны экранированными, как их показывает
ls --quoting-style=escape: \n, \t, \\, \033 (три восьмеричные цифры для остальных).
</source>
        <translation>
FILE is a GIF, a phone file (EMS (M), EMA (M), EMS (SE), WBMP) or a picture of another
format (PNG, JPEG, BMP, WebP, ...), told apart by its content; it may be - for standard
input; pipes and FIFOs are read to their end. Pictures of other formats are read by the
helper vestrin-qtimport; one that sends nothing for 30 seconds while using no processor
time is ended and the file is not read.
-o BASE begins every output name; -o DIR/ (ending in /) puts each file&apos;s output into the
folder DIR, named after the file without its extension; several files need -o DIR/.
Files are written whole or not at all: each goes to a temporary file beside it first,
which replaces the old file once it is complete (also when interrupted, the old file stays).
No file is written over an input of the run, nor over a file the run wrote before: the
file that would be is refused, with both names, before its input&apos;s first file.
frames and export print a line per input on standard output; --verbose lists each file
written with its size, --quiet prints nothing but errors. On a terminal, long work shows
its progress on standard error.
--lang en|ru chooses the language; without it, Russian when the environment&apos;s language is
Russian (LC_ALL, LC_MESSAGES, LANG, LANGUAGE), English otherwise.

Examples:
  vestrin-cli info anim.gif
  vestrin-cli frames anim.gif -o frames/anim_
  vestrin-cli export anim.gif -o anim.ema
  vestrin-cli export --format wbmp --colors 2 a.gif b.gif -o out/

Exit status:
  0  done
  1  a file could not be read or written, or holds no frame, or standard output could
     not be written (the message ends with the reason the system gave)
  2  bad command line, or a setting the file does not allow; nothing is written
  3  the result does not fit the format (too large, too many frames, a pause beyond
     the format&apos;s range) or is larger than a picture may be; nothing is written
With several files each is done in turn, and the status is the highest of theirs.
Every error line on standard error begins with &quot;vestrin-cli: &quot;.
In every line it prints, control characters, backslashes and bytes that are not UTF-8
of names and texts are shown escaped, as ls --quoting-style=escape shows them: \n, \t,
\\, \033 (three octal digits for the others).
</translation>
    </message>
    <message>
        <source>ВЫХОД.gif или ПАПКА/ для имени файла в этой папке</source>
        <translation>OUTPUT.gif, or DIR/ for a file&apos;s name in that folder</translation>
    </message>
    <message>
        <source>ВЫХОД.gif|ПАПКА/</source>
        <translation>OUTPUT.gif|DIR/</translation>
    </message>
    <message>
        <source>сначала восстановить каждый кадр во весь экран, как его показывает анимация, затем записать оптимизированно</source>
        <translation>rebuild every frame as the whole screen as the animation shows it first, then write optimized</translation>
    </message>
    <message>
        <source>ФАЙЛ... -o ВЫХОД.gif|ПАПКА/ [--unpack]</source>
        <translation>FILE... -o OUTPUT.gif|DIR/ [--unpack]</translation>
    </message>
    <message>
        <source>сохранить кадры как анимацию GIF, как они есть</source>
        <translation>save the frames as a GIF animation, as they stand</translation>
    </message>
    <message>
        <source>Пишет по одному файлу GIF89a на входной файл с кадрами, задержками, способами удаления,
прозрачностью, числом повторов и комментариями документа. Кадр GIF, который не менялся, хранит
свои данные изображения байт в байт; кадры, сделанные заново (--unpack, изображения других
форматов), кодируются и, когда новы все кадры, пишутся оптимизированно: каждый кадр — как
наименьший изменившийся прямоугольник, с прозрачностью там, где она уменьшает файл. Кадры
выглядят в точности как прежде. ВЫХОД, который кончается на .gif, не получает его второй раз;
с -o ПАПКА/ GIF каждого файла идёт в ПАПКА под именем файла без расширения.

Примеры:
  vestrin-cli gif anim.gif -o copy.gif
  vestrin-cli gif --unpack anim.gif -o small.gif
  vestrin-cli gif a.gif b.ema c.png -o out/

Коды завершения: 0 записано; 1 файл не удалось прочитать или записать (или в кадре больше
256 цветов); 2 неверная командная строка. С несколькими файлами: наибольший из их кодов.</source>
        <translation>Writes one GIF89a file per input with the frames, delays, disposal methods, transparency,
loop count and comments of the document. A frame of a GIF that was not changed keeps its
image data byte for byte; frames made anew (--unpack, pictures of other formats) are
encoded and, when every frame is new, written optimized: each frame as the smallest
rectangle that changed, with transparency where it makes the file smaller. The frames
show exactly as before. An OUTPUT that ends with .gif does not get it twice; with
-o DIR/ each file&apos;s GIF goes into DIR, named after the file without its extension.

Examples:
  vestrin-cli gif anim.gif -o copy.gif
  vestrin-cli gif --unpack anim.gif -o small.gif
  vestrin-cli gif a.gif b.ema c.png -o out/

Exit status: 0 written; 1 a file could not be read or written (or a frame has more
than 256 colours); 2 bad command line. With several files: the highest of their statuses.</translation>
    </message>
    <message>
        <source>none|ordered|floyd-steinberg|atkinson|blue-noise, рассеивает ошибку цвета (по умолчанию none)</source>
        <translation>none|ordered|floyd-steinberg|atkinson|blue-noise, spreads the colour error (default none)</translation>
    </message>
    <message>
        <source>осветлить (1..100) или затемнить (-100..-1) перед сокращением цветов (по умолчанию 0)</source>
        <translation>lighten (1..100) or darken (-100..-1) before the reduction (default 0)</translation>
    </message>
    <message>
        <source>больше (1..100) или меньше (-100..-1) контраста перед сокращением цветов (по умолчанию 0)</source>
        <translation>more (1..100) or less (-100..-1) contrast before the reduction (default 0)</translation>
    </message>
    <message>
        <source>растянуть самые тёмные и самые светлые полпроцента точек всех кадров до чёрного и белого</source>
        <translation>stretch the darkest and lightest half per cent of all frames&apos; pixels to black and white</translation>
    </message>
    <message>
        <source>обратить цвета</source>
        <translation>invert the colours</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>параметру %s нужно значение</source>
        <translation>%s needs a value</translation>
    </message>
    <message>
        <source>%s нельзя задавать вместе с %s</source>
        <translation>%s cannot be given with %s</translation>
    </message>
</context>
<context>
    <name>vestrin::cli::OutputPlan</name>
    <message>
        <source>%s заменил бы входной файл %s; из %s ничего не записано</source>
        <translation>%s would replace the input file %s; nothing of %s is written</translation>
    </message>
    <message>
        <source>%s заменил бы %s, записанный из %s; из %s ничего не записано</source>
        <translation>%s would replace %s, written from %s; nothing of %s is written</translation>
    </message>
    <message>
        <source>%s и %s — один файл; из %s ничего не записано</source>
        <translation>%s and %s are one file; nothing of %s is written</translation>
    </message>
</context>
<context>
    <name>vestrin::cli::OutputReport</name>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>%s: %d из %d кадров</source>
        <translation>%s: %d of %d frames</translation>
    </message>
    <message>
        <source>предупреждение: %s: повреждён кадр %s, прочитан, насколько возможно</source>
        <translation>warning: %s: damaged frame %s, read as far as it goes</translation>
    </message>
    <message>
        <source>предупреждение: %s: повреждены кадры %s, прочитаны, насколько возможно</source>
        <translation>warning: %s: damaged frames %s, read as far as they go</translation>
    </message>
    <message>
        <source>%s: %ju байт</source>
        <translation>%s: %ju bytes</translation>
    </message>
    <message>
        <source>%s: записан %zu файл, %ju байт</source>
        <translation>%s: %zu file written, %ju bytes</translation>
    </message>
    <message>
        <source>%s: записано %zu файла, %ju байт</source>
        <translation>%s: %zu files written, %ju bytes</translation>
    </message>
    <message>
        <source>%s: записано %zu файлов, %ju байт</source>
        <translation>%s: %zu files written, %ju bytes</translation>
    </message>
</context>
</TS>
