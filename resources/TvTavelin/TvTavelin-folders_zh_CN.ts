<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
    <context>
        <name>CBlockListFolderPage</name>
        <message>
            <source>Block Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>图块文件夹使用共享文件夹（打包不支持此选项）</translation>
        </message>
        <message>
            <source>Generate Icon Method</source>
            <translation>图标生成方式</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>裁剪</translation>
        </message>
        <message>
            <source>Scale</source>
            <translation>缩放</translation>
        </message>
        <message>
            <source>Large Icon Size</source>
            <translation>大图标尺寸</translation>
        </message>
        <message>
            <source>Small Icon Size</source>
            <translation>小图标尺寸</translation>
        </message>
        <message>
            <source>Large Icon Preview</source>
            <translation>大图标预览</translation>
        </message>
        <message>
            <source>Small Icon Preview</source>
            <translation>小图标预览</translation>
        </message>
    </context>
    <context>
        <name>CBlockTreeFolderPage</name>
        <message>
            <source>Block Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>图块文件夹使用共享文件夹（打包不支持此选项）</translation>
        </message>
    </context>
    <context>
        <name>CBomPageSetup</name>
        <message>
            <source>BOM Calculate ARC Length</source>
            <translation>材料清单计算圆弧长度</translation>
        </message>
        <message>
            <source>BOM Calculate Circle Length</source>
            <translation>材料清单计算圆周长度</translation>
        </message>
        <message>
            <source>Precision:</source>
            <translation>精度：</translation>
        </message>
    </context>
    <context>
        <name>CBrowserPageSetup</name>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>File</source>
            <translation>文件</translation>
        </message>
        <message>
            <source>Internet</source>
            <translation>互联网</translation>
        </message>
        <message>
            <source>HomePage:</source>
            <translation>主页：</translation>
        </message>
        <message>
            <source>Files:</source>
            <translation>文件：</translation>
        </message>
    </context>
    <context>
        <name>CButtonColumnsDlg</name>
        <message>
            <source>Setting Button Columns</source>
            <translation>设置按钮列数</translation>
        </message>
        <message>
            <source>Button Cols:</source>
            <translation>按钮列数：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CCommandListFolderPage</name>
        <message>
            <source>Large Icon Size</source>
            <translation>大图标尺寸</translation>
        </message>
        <message>
            <source>Small Icon Size</source>
            <translation>小图标尺寸</translation>
        </message>
        <message>
            <source>Large Icon Preview</source>
            <translation>大图标预览</translation>
        </message>
        <message>
            <source>Small Icon Preview</source>
            <translation>小图标预览</translation>
        </message>
    </context>
    <context>
        <name>CCommandTreeFolderPage</name>
        <message>
            <source>Icon Size</source>
            <translation>图标尺寸</translation>
        </message>
        <message>
            <source>Icon Size Preview</source>
            <translation>图标尺寸预览</translation>
        </message>
    </context>
    <context>
        <name>CDocTreeFolderPage</name>
        <message>
            <source>Document Folder Using Share Folder (Packing Don't Support This Option )</source>
            <translation>文档文件夹使用共享文件夹（打包不支持此选项）</translation>
        </message>
    </context>
    <context>
        <name>CFolderKindPage</name>
        <message>
            <source>X:</source>
            <translation>X：</translation>
        </message>
        <message>
            <source>Y:</source>
            <translation>Y：</translation>
        </message>
        <message>
            <source>Browser..</source>
            <translation>浏览...</translation>
        </message>
    </context>
    <context>
        <name>CFolderSettingDlg</name>
        <message>
            <source>Modify / Setting Function Folder</source>
            <translation>修改 / 设置功能夹</translation>
        </message>
        <message>
            <source>Folder Name:</source>
            <translation>功能夹名称：</translation>
        </message>
    </context>
    <context>
        <name>CNewFolderDlg</name>
        <message>
            <source>New Function Folder Dialog </source>
            <translation>新建功能夹</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>锁定</translation>
        </message>
        <message>
            <source>Function Folder Type:</source>
            <translation>功能夹类型：</translation>
        </message>
        <message>
            <source>Function Folder Name:</source>
            <translation>功能夹名称：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CNewPageDlg</name>
        <message>
            <source>New Page Dialog</source>
            <translation>新建页面</translation>
        </message>
        <message>
            <source>Tab Preview</source>
            <translation>选项卡预览</translation>
        </message>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>锁定</translation>
        </message>
        <message>
            <source>Page Type:</source>
            <translation>页面类型：</translation>
        </message>
        <message>
            <source>Page Name:</source>
            <translation>页面名称：</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CNodeSettingDlg</name>
        <message>
            <source>Default</source>
            <translation>默认</translation>
        </message>
        <message>
            <source>Hide</source>
            <translation>隐藏</translation>
        </message>
        <message>
            <source>Lock</source>
            <translation>锁定</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>确定</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>取消</translation>
        </message>
    </context>
    <context>
        <name>CPageSettingDlg</name>
        <message>
            <source>Modify / Setting Page</source>
            <translation>修改 / 设置页面</translation>
        </message>
        <message>
            <source>Page Name:</source>
            <translation>页面名称：</translation>
        </message>
    </context>
    <context>
        <name>CSoftTabletFolderPage</name>
        <message>
            <source>Button Cols:</source>
            <translation>按钮列数：</translation>
        </message>
        <message>
            <source>Image In Button Pos. :</source>
            <translation>图像在按钮中的位置：</translation>
        </message>
        <message>
            <source>Text In Button Pos. :</source>
            <translation>文字在按钮中的位置：</translation>
        </message>
        <message>
            <source>Icon Size Preview</source>
            <translation>图标尺寸预览</translation>
        </message>
        <message>
            <source>Icon Size</source>
            <translation>图标尺寸</translation>
        </message>
        <message>
            <source>Button Size</source>
            <translation>按钮尺寸</translation>
        </message>
        <message>
            <source>Distance Between Button</source>
            <translation>按钮间距</translation>
        </message>
    </context>
    <context>
        <name>IntField</name>
        <message>
            <source>Please enter an integer.</source>
            <translation>请输入整数。</translation>
        </message>
        <message>
            <source>Please enter an integer between %1 and %2.</source>
            <translation>请输入介于 %1 和 %2 之间的整数。</translation>
        </message>
    </context>
</TS>
